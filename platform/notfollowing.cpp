#include "platform/notfollowing.h"

#include "platform/descriptors.h"
#include "platform/files.h"
#include "platform/folderaccess.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

namespace {

// Calls `each(start, end)` for every stretch of data in `fd` up to `size`, holes skipped; a file
// system that cannot tell holes gives one stretch. False with errno set on failure.
template<typename Each>
bool forEachData(int fd, off_t size, Each each)
{
    off_t at = 0;
    while (at < size) {
        off_t start = ::lseek(fd, at, SEEK_DATA);
        if (start < 0 && errno == ENXIO)
            return true; // only a hole is left
        if (start < 0 && errno == EINVAL)
            return each(at, size);
        if (start < 0)
            return false;
        off_t end = ::lseek(fd, start, SEEK_HOLE);
        if (end < 0)
            return false;
        end = std::min(end, size);
        if (start >= end)
            return true;
        if (!each(start, end))
            return false;
        at = end;
    }
    return true;
}

// A copy of the regular file described by `st`, its holes left holes, its access rights and
// times kept (never set-user or set-group rights, whoever owned it).
void copyRegularAt(int srcDir, const QByteArray &name, const struct stat &st, const QString &from, int dstDir,
                   const QByteArray &newName, const QString &to, qint64 limit)
{
    const UnixFd in = fd::openRegular(srcDir, name);
    if (!in.valid())
        throw FileError(errno, from);
    struct stat now;
    if (::fstat(in.get(), &now) != 0)
        throw FileError(errno, from);
    if (!fd::sameEntry(now, st))
        throw FileError(ENOENT, from);

    // What a file claims (its size) is not what it costs: only its data is counted.
    qint64 data = 0;
    if (!forEachData(in.get(), now.st_size, [&](off_t start, off_t end) {
            data += end - start;
            return true;
        }))
        throw FileError(errno, from);
    if (data > limit)
        throw FileError(EFBIG, from);

    NewFile out(dstDir, newName, to);
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    qint64 copied = 0;
    const bool ok = forEachData(in.get(), now.st_size, [&](off_t start, off_t end) {
        for (off_t at = start; at < end;) {
            const ssize_t got = ::pread(in.get(), buffer.data(), size_t(std::min<off_t>(end - at, buffer.size())), at);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                throw FileError(errno, from);
            if (got == 0)
                return true; // it shrank meanwhile
            copied += got;
            if (copied > limit)
                throw FileError(EFBIG, from);
            if (::lseek(out.fd(), at, SEEK_SET) < 0)
                throw FileError(errno, to);
            out.write(buffer.constData(), got);
            at += got;
        }
        return true;
    });
    if (!ok)
        throw FileError(errno, from);
    const struct timespec times[2] = {now.st_atim, now.st_mtim};
    if (::ftruncate(out.fd(), now.st_size) != 0 || ::fchmod(out.fd(), now.st_mode & 0777) != 0
        || ::futimens(out.fd(), times) != 0)
        throw FileError(errno, to);
    out.finish();
}

void duplicateAt(int srcDir, const QByteArray &name, const QString &from, int dstDir, const QByteArray &newName,
                 const QString &to, dev_t device, int depth, qint64 limit)
{
    struct stat st;
    if (::fstatat(srcDir, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        throw FileError(errno, from);
    if (S_ISLNK(st.st_mode)) {
        char target[PATH_MAX + 1];
        const ssize_t n = ::readlinkat(srcDir, name.constData(), target, sizeof target);
        if (n < 0)
            throw FileError(errno, from);
        if (size_t(n) >= sizeof target)
            throw FileError(ENAMETOOLONG, from);
        target[n] = '\0';
        if (::symlinkat(target, dstDir, newName.constData()) != 0)
            throw FileError(errno, to);
    } else if (S_ISREG(st.st_mode)) {
        // Flag 0: a hard link to the entry itself, never to where a link would lead.
        if (::linkat(srcDir, name.constData(), dstDir, newName.constData(), 0) == 0)
            return;
        const int err = errno;
        if (err != EXDEV && err != EPERM && err != EMLINK && err != EOPNOTSUPP && err != ENOSYS)
            throw FileError(err, to);
        copyRegularAt(srcDir, name, st, from, dstDir, newName, to, limit);
    } else if (S_ISDIR(st.st_mode)) {
        const UnixFd source = fd::enterFolder(srcDir, name, st, from, device, depth);
        if (::mkdirat(dstDir, newName.constData(), 0700) != 0)
            throw FileError(errno, to);
        struct stat made;
        if (::fstatat(dstDir, newName.constData(), &made, AT_SYMLINK_NOFOLLOW) != 0)
            throw FileError(errno, to);
        const UnixFd target = fd::openChildFolder(dstDir, newName, made, to);
        for (const QByteArray &child : fd::names(source.get(), from)) {
            const QString childName = fromNativePath(child);
            duplicateAt(source.get(), child, fd::childPath(from, childName), target.get(), child, fd::childPath(to, childName),
                        device, depth + 1, limit);
        }
        const struct timespec times[2] = {st.st_atim, st.st_mtim};
        if (::fchmod(target.get(), st.st_mode & 0777) != 0 || ::futimens(target.get(), times) != 0)
            throw FileError(errno, to);
    }
    // Pipes, sockets and devices have no content to carry, and opening a pipe could wait forever.
}

} // namespace

bool entryExists(const QString &path)
{
    struct stat st;
    return ::lstat(nativePath(path).constData(), &st) == 0;
}

bool isOwnRealFolder(const QString &path)
{
    struct stat st;
    return ::lstat(nativePath(path).constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
}

QString linkOnPath(const QString &root, const QString &path)
{
    const QString top = QDir::cleanPath(root);
    const QString clean = QDir::cleanPath(path);
    if (clean == top)
        return {};
    const QString prefix = top.endsWith(u'/') ? top : top + u'/';
    if (!clean.startsWith(prefix))
        return path;
    QString part = top;
    const QStringList names = clean.mid(prefix.size()).split(u'/', Qt::SkipEmptyParts);
    for (const QString &name : names) {
        part = fd::childPath(part, name);
        struct stat st;
        if (::lstat(nativePath(part).constData(), &st) != 0)
            return {};
        if (S_ISLNK(st.st_mode))
            return part;
    }
    return {};
}

QStringList entryNames(const QString &folder)
{
    const UnixFd dir = fd::openFolder(folder);
    QStringList names;
    for (const QByteArray &name : fd::names(dir.get(), folder))
        names.append(fromNativePath(name));
    return names;
}

void removeTree(const QString &path)
{
    const QFileInfo info(path);
    const UnixFd parent = fd::openFolder(info.path());
    fd::removeAt(parent.get(), nativePath(info.fileName()), path);
}

void duplicateTree(const QString &from, const QString &to, qint64 copyLimit)
{
    const QFileInfo source(from), target(to);
    const UnixFd srcDir = fd::openFolder(source.path());
    const UnixFd dstDir = fd::openFolder(target.path());
    struct stat st;
    if (::fstatat(srcDir.get(), nativePath(source.fileName()).constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        throw FileError(errno, from);
    const QByteArray newName = nativePath(target.fileName());
    struct stat existing;
    if (::fstatat(dstDir.get(), newName.constData(), &existing, AT_SYMLINK_NOFOLLOW) == 0)
        throw FileError(EEXIST, to);
    try {
        duplicateAt(srcDir.get(), nativePath(source.fileName()), from, dstDir.get(), newName, to, st.st_dev, 0, copyLimit);
    } catch (...) {
        try {
            removeTree(to);
        } catch (const AppError &) {
            // The first failure is the one to tell; what is left is the program's own scratch.
        }
        throw;
    }
}

QString makeFreshFolder(const QString &folder, const QString &prefix)
{
    const UnixFd dir = fd::openFolder(folder);
    return fd::childPath(folder, fromNativePath(fd::makeFreshFolder(dir.get(), nativePath(prefix), folder).name));
}

QString makeScratchFolder(const QString &beside, const QString &tag)
{
    const QFileInfo info(beside);
    const UnixFd parent = fd::openFolder(info.path());
    const fd::FreshFolder made
        = fd::makeFreshFolder(parent.get(), nativePath(QStringLiteral(".%1.%2-").arg(info.fileName(), tag)), info.path());
    const QString path = fd::childPath(info.path(), fromNativePath(made.name));
    struct stat model;
    const bool own = ::fstatat(parent.get(), nativePath(info.fileName()).constData(), &model, AT_SYMLINK_NOFOLLOW) == 0
                     && S_ISDIR(model.st_mode) && model.st_uid == ::geteuid();
    if (own && ::fchmod(made.fd.get(), model.st_mode & 07777) != 0) {
        const int err = errno;
        ::unlinkat(parent.get(), made.name.constData(), AT_REMOVEDIR);
        throw FileError(err, path);
    }
    // Someone else's folder lends it no rights: it is readable as a new folder here would be.
    if (!own)
        folderaccess::readableLikeFolder(made.fd.get(), info.path());
    return path;
}

void makeFolder(const QString &path)
{
    const QByteArray name = nativePath(path);
    if (::mkdir(name.constData(), 0777) != 0 && errno != EEXIST)
        throw FileError(errno, path);
    UnixFd fd(::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.valid())
        throw FileError(errno == ENOTDIR ? EEXIST : errno, path);
    folderaccess::readableLikeFolder(fd.get(), QFileInfo(path).path());
}

void removeFile(const QString &path)
{
    if (::unlink(nativePath(path).constData()) != 0 && errno != ENOENT)
        throw FileError(errno, path);
}

void renameNoReplace(const QString &from, const QString &to)
{
    if (fd::renameNoReplace(AT_FDCWD, nativePath(from), AT_FDCWD, nativePath(to)))
        return;
    const int err = errno;
    throw FileError(err, err == EEXIST ? to : from);
}

} // namespace files
