// Writing a whole file so that a failure changes nothing: the content goes to a fresh temporary
// file beside the target, every byte is checked onto the disk, and only then is it renamed over
// the old file. Also the one translation of a system error into the Russian words the teacher
// reads, for every file operation of platform/.
#pragma once

#include "platform/ioerror.h"

#include <QByteArray>
#include <QString>

namespace files {

// Why the system refused, in the teacher's words, to follow a file's name ("Не удалось создать
// файл «…»: диск заполнен."); and what went wrong with `path` on its own: "Диск заполнен:
// /база/menu.txt".
QString systemReason(int err);
QString failureText(int err, const QString &path);

// A file operation that failed: the message of failureText, and the errno it came from.
class FileError : public AppError
{
public:
    FileError(int err, const QString &path);
    int error() const { return m_errno; }

private:
    int m_errno;
};

// Replaces (or makes) the file `path` with exactly `bytes`. A link at `path` is replaced, never
// followed; the folder may be reached through links (the caller vouches for it). A file of the
// teacher's own keeps its access rights, a new one gets those the folder gives
// (folderaccess::readableLikeFolder). Returns only when every byte and the rename are on the
// disk; throws FileError otherwise, and then `path` is as it was and no temporary file is left.
void writeWholeFile(const QString &path, const QByteArray &bytes);

// Makes the new file `path` with `bytes`, every byte on the disk; fails with EEXIST when the
// name is taken (by anything, a link too). On failure the file is not left behind.
void writeNewFile(const QString &path, const QByteArray &bytes);

// The whole content of the regular file `path`, not following a link at `path`, at most
// `limit` bytes (more: FileError with EFBIG).
QByteArray readWholeFile(const QString &path, qint64 limit);

// The descriptor-level pieces the other files of platform/ share.
namespace fd {
// Writes all of `size` bytes at the file position, again after EINTR and short writes; false
// with errno set on failure.
bool writeAll(int fd, const char *data, qint64 size);
// fsync of a folder; a file system that cannot (some network ones) is not counted a failure.
bool syncFolder(int fd);
} // namespace fd

} // namespace files
