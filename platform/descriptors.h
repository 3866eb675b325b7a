// The steps every file operation of platform/ is made of, each rule written once, on folders and
// files held open by descriptor so that a link or another folder put in their place between a
// look and a use is never followed: a new file made and written so that every byte is on the
// disk (NewFile), fresh names, listing, removal, the rename that never replaces, the bounded
// read of a regular file, and the sync of a folder. Other code uses the path-level files built
// on these (safefile, notfollowing, trash) or the held folders (regularfiles, scratchfolder).
#pragma once

#include "platform/fileerror.h"
#include "platform/unixfd.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <sys/stat.h>
#include <sys/types.h>

namespace files {

// A file made new under a name nobody had in the folder open as `dir` (never over anything
// there, a link too), written in pieces and then finished: fsync, then a checked close. Dropped
// before it was finished (a failure on the way), it is removed again, so a failed write leaves
// nothing; once finished it is the caller's. The folder's descriptor must outlive it. `path` is
// the name its messages give (for a temporary file, the file it stands in for).
class NewFile
{
public:
    NewFile(int dir, const QByteArray &name, const QString &path, mode_t mode = 0600);
    // The same under "<prefix>" and six fresh random letters and digits: whatever anyone put
    // under a name of this kind is never opened. Throws FileError naming `path`.
    static NewFile fresh(int dir, const QByteArray &prefix, const QString &path, mode_t mode = 0600);
    NewFile(NewFile &&other) noexcept = default;
    NewFile &operator=(NewFile &&) = delete;
    ~NewFile();

    int fd() const { return m_fd.get(); }
    const QByteArray &name() const { return m_name; }
    // Writes all of `size` bytes at the file position; throws FileError.
    void write(const char *data, qsizetype size);
    // Every byte onto the disk, and the file closed; throws FileError and removes the file.
    void finish();

private:
    NewFile(int dir, QByteArray name, QString path, UnixFd fd);
    int m_dir;
    QByteArray m_name;
    QString m_path;
    UnixFd m_fd;
};

namespace fd {

// Writes all of `size` bytes at the file position, again after EINTR and short writes; false
// with errno set on failure.
bool writeAll(int fd, const char *data, qint64 size);
// fsync, then close; false with errno set when either failed (the descriptor is closed then too).
bool syncAndClose(UnixFd &file);
// fsync of a folder; a file system that cannot (some network and FUSE ones) is not counted a failure.
bool syncFolder(int fd);

// Whether two looks saw the very same file or folder (a link or another entry put in its place
// between them is another one).
inline bool sameEntry(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// `name` in `folder` as a path for messages, the name as it is on disk (a backslash is part of it).
QString childPath(const QString &folder, const QString &name);

// The folder `path`, reached the way the caller vouches for (links on the way followed);
// openRealFolder refuses `path` itself being a link (ELOOP). Throw FileError.
UnixFd openFolder(const QString &path);
UnixFd openRealFolder(const QString &path);
// The folder `name` in `parent`, opened only when it is the very folder `st` describes: a link
// put there meanwhile, or another folder, is refused. Throws FileError naming `path`.
UnixFd openChildFolder(int parent, const QByteArray &name, const struct stat &st, const QString &path);
// The same for a walk down a tree on the file system `device`, `depth` levels below its top: a
// folder of another file system (a mount) is refused (EXDEV), as is one nested deeper than any
// lesson (ENAMETOOLONG), before anything in it is touched.
UnixFd enterFolder(int parent, const QByteArray &name, const struct stat &st, const QString &path, dev_t device, int depth);

// The names in the folder open as `folder` as they are on disk, "." and ".." left out, in the
// order the disk gives. Throws FileError naming `path`.
QList<QByteArray> names(int folder, const QString &path);

// Removes the entry `name` of the folder open as `parent`, and when it is a folder everything
// in it. A link, anywhere, is removed as the link and never entered; a folder on another file
// system than `parent` (a mount), or nested deeper than any lesson, is refused before anything
// of it is touched. Nothing there: nothing to do. Throws FileError naming `path` or what is in it.
void removeAt(int parent, const QByteArray &name, const QString &path);
// The same for everything inside the folder open as `folder`, which itself stays.
void removeContents(int folder, const QString &path);

// Renames, never replacing anything at `to` (a link too): EEXIST instead. Either name may be a
// link: the link itself moves. A file system without RENAME_NOREPLACE (some network ones) has the
// name looked at just before a plain rename. False with errno set on failure.
bool renameNoReplace(int fromDir, const QByteArray &from, int toDir, const QByteArray &to);

// A new, empty folder "<prefix>XXXXXX" (a fresh random tail) in the folder open as `parent`, made
// exclusively with only its owner let in and held open from then on. What stands under the name
// when it is opened must be a folder, no link, empty, and this account's (or, where a network share
// shows every file as one owner's, the parent's owner's): else FileError (EEXIST), and it is left.
struct FreshFolder
{
    QByteArray name;
    UnixFd fd;
};
FreshFolder makeFreshFolder(int parent, const QByteArray &prefix, const QString &parentPath);

// The regular file `name` in `dir` opened for reading without following a link at `name` and
// without waiting on a pipe; an invalid descriptor with errno set when it cannot be (ELOOP: a
// link; EISDIR: a folder, a pipe or a device, anything but a regular file).
UnixFd openRegular(int dir, const QByteArray &name);
// What the file open as `fd` holds, read to its end, at most `limit` bytes: a file claiming or
// holding more is refused (FileError EFBIG) without more memory than the limit. Throws FileError
// naming `path`.
QByteArray readAll(int fd, qint64 limit, const QString &path);

} // namespace fd

} // namespace files
