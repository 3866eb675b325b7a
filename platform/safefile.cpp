/*
 * Writes and reads whole files. A replacement is written to a fresh file in the same folder and
 * renamed over the target only once finished, so whoever opens the name gets the old content or
 * the new, not a part. Those steps share one folder descriptor.
 */
#include "platform/safefile.h"

#include "platform/descriptors.h"
#include "platform/files.h"
#include "platform/folderaccess.h"

#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

void writeWholeFile(const QString &path, const QByteArray &bytes)
{
    const QFileInfo info(path);
    const QString folder = info.path();
    const QByteArray name = nativePath(info.fileName());
    UnixFd dir(::open(nativePath(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.valid())
        throw FileError(errno, path);

    // A file of the teacher's own keeps its rights; anything else in its place (a pupil's file,
    // a link) gets no say in what the new file allows.
    struct stat old;
    const bool replacing = ::fstatat(dir.get(), name.constData(), &old, AT_SYMLINK_NOFOLLOW) == 0;
    if (replacing && S_ISDIR(old.st_mode))
        throw FileError(EISDIR, path);
    // A link fails S_ISREG here because fstatat did not follow it, so its target's mode is not
    // taken over.
    const bool keepMode = replacing && S_ISREG(old.st_mode) && old.st_uid == ::geteuid();

    NewFile file = NewFile::fresh(dir.get(), nativePath(QStringLiteral(".%1.velgo-").arg(info.fileName())), path, 0666);
    if (keepMode)
        ::fchmod(file.fd(), old.st_mode & 0777);
    folderaccess::readableLikeFolder(file.fd(), folder);
    file.write(bytes.constData(), bytes.size());
    file.finish();
    if (::renameat(dir.get(), file.name().constData(), dir.get(), name.constData()) != 0) {
        // Saved first, since unlinkat may overwrite errno.
        const int err = errno;
        ::unlinkat(dir.get(), file.name().constData(), 0);
        throw FileError(err, path);
    }
    // The rename has already happened: a throw here leaves the new content under `path`, though a
    // crash might still undo it.
    if (!fd::syncFolder(dir.get()))
        throw FileError(errno, path);
}

void writeNewFile(const QString &path, const QByteArray &bytes)
{
    NewFile file(AT_FDCWD, nativePath(path), path);
    file.write(bytes.constData(), bytes.size());
    file.finish();
}

QByteArray readWholeFile(const QString &path, qint64 limit)
{
    const UnixFd file = fd::openRegular(AT_FDCWD, nativePath(path));
    if (!file.valid())
        throw FileError(errno, path);
    return fd::readAll(file.get(), limit, path);
}

} // namespace files
