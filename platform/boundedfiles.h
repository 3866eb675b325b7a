// Files that come from outside (a teacher's word list, a folder of pictures, a vocabulary file,
// perhaps from the shared base folder every pupil can write into), looked at with bounds: a
// folder's names read up to a count (a folder of a hundred thousand files is told as too large,
// not read whole), a file read up to a size, and nothing but a regular file ever opened, so a
// named pipe or a device put in its place can hold nothing up.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace files {

struct FolderEntry
{
    QString name;     // the name as a path part: opens the file again (files.h tells how)
    QString readable; // the name as a person reads it
    bool file = false;   // a regular file (a link is followed: reading is all that is done)
    bool folder = false;
};

struct FolderListing
{
    QList<FolderEntry> entries; // in byte order of the names, so the same folder lists the same way
    bool complete = true;       // false: the folder holds more than the bound, and entries is empty
    int error = 0;              // errno when the folder could not be opened (entries empty)
};

// The entries of `path` but "." and "..", when there are at most `limit` of them.
FolderListing listFolder(const QString &path, int limit);

enum class PathState { Missing, NotAFile, Unreadable, Readable };

// Whether `path` (exactly as given) is a regular file this process may read.
PathState pathState(const QString &path);

struct CappedRead
{
    QByteArray bytes;  // at most the limit
    bool whole = true; // false: the file is larger than the limit, and bytes is empty
    PathState state = PathState::Readable;
    int error = 0;     // errno of a failed open or read (state Unreadable)
};

// The bytes of the regular file `path` when it holds at most `limit` of them.
CappedRead readCapped(const QString &path, qint64 limit);

// Why a file could not be read, in the words the teacher's program shows: "нет права на чтение".
QString failureReason(int error);

} // namespace files
