// What a reader of the teacher's own files (a word list, a folder of pictures, a vocabulary file,
// perhaps from the shared base folder every pupil can write into) looks at without opening
// anything: a folder's names read up to a count (a folder of a hundred thousand files, a camera's
// dump or a mounted archive, is told as too large instead of being read whole), and what one path
// is. Nothing here opens a file, so a named pipe or a device among the entries holds nothing up;
// a file is read through safefile's readWholeFile.
#pragma once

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

} // namespace files
