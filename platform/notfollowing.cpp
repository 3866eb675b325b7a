#include "platform/notfollowing.h"

#include "platform/files.h"
#include "platform/folderaccess.h"
#include "platform/safefile.h"
#include "platform/unixfd.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

namespace {

// Deeper than this a tree is not walked: every level holds a descriptor open, and no lesson
// nests folders that deep.
constexpr int maxDepth = 128;

QString childPath(const QString &folder, const QString &name)
{
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

UnixFd openFolder(const QString &path)
{
    UnixFd fd(::open(nativePath(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.valid())
        throw FileError(errno, path);
    return fd;
}

// The folder `name` in `parent`, opened only when it is the very folder `st` describes: a link
// put there meanwhile, or another folder, is refused.
UnixFd openChildFolder(int parent, const QByteArray &name, const struct stat &st, const QString &path)
{
    UnixFd fd(::openat(parent, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.valid())
        throw FileError(errno, path);
    struct stat now;
    if (::fstat(fd.get(), &now) != 0)
        throw FileError(errno, path);
    if (now.st_ino != st.st_ino || now.st_dev != st.st_dev)
        throw FileError(ENOENT, path);
    return fd;
}

QList<QByteArray> namesIn(int folder, const QString &path)
{
    const int copy = ::dup(folder);
    if (copy < 0)
        throw FileError(errno, path);
    DIR *dir = ::fdopendir(copy);
    if (!dir) {
        const int err = errno;
        ::close(copy);
        throw FileError(err, path);
    }
    ::rewinddir(dir);
    QList<QByteArray> names;
    errno = 0;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.append(name);
        errno = 0;
    }
    const int err = errno;
    ::closedir(dir);
    if (err != 0)
        throw FileError(err, path);
    return names;
}

void removeAt(int parent, const QByteArray &name, const QString &path, dev_t device, int depth)
{
    struct stat st;
    if (::fstatat(parent, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT)
            return;
        throw FileError(errno, path);
    }
    if (S_ISDIR(st.st_mode)) {
        if (st.st_dev != device)
            throw FileError(EXDEV, path);
        if (depth > maxDepth)
            throw FileError(ENAMETOOLONG, path);
        const UnixFd folder = openChildFolder(parent, name, st, path);
        for (const QByteArray &child : namesIn(folder.get(), path))
            removeAt(folder.get(), child, childPath(path, fromNativePath(child)), device, depth + 1);
    }
    if (::unlinkat(parent, name.constData(), S_ISDIR(st.st_mode) ? AT_REMOVEDIR : 0) != 0 && errno != ENOENT)
        throw FileError(errno, path);
}

bool syncedAndClosed(UnixFd &file)
{
    if (::fsync(file.get()) != 0)
        return false;
    return ::close(file.release()) == 0 || errno == EINTR;
}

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
    // O_NONBLOCK: should a pipe be swapped in after the look, opening it does not wait.
    UnixFd in(::openat(srcDir, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!in.valid())
        throw FileError(errno, from);
    struct stat now;
    if (::fstat(in.get(), &now) != 0)
        throw FileError(errno, from);
    if (!S_ISREG(now.st_mode) || now.st_ino != st.st_ino)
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

    UnixFd out(::openat(dstDir, newName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!out.valid())
        throw FileError(errno, to);
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    int failedAt = 0; // 1: reading `from`, 2: writing `to`
    qint64 copied = 0;
    const bool ok = forEachData(in.get(), now.st_size, [&](off_t start, off_t end) {
        for (off_t at = start; at < end;) {
            const ssize_t got = ::pread(in.get(), buffer.data(), size_t(std::min<off_t>(end - at, buffer.size())), at);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0) {
                if (got == 0)
                    return true; // it shrank meanwhile
                failedAt = 1;
                return false;
            }
            copied += got;
            if (copied > limit) {
                errno = EFBIG;
                failedAt = 1;
                return false;
            }
            if (::lseek(out.get(), at, SEEK_SET) < 0 || !fd::writeAll(out.get(), buffer.constData(), got)) {
                failedAt = 2;
                return false;
            }
            at += got;
        }
        return true;
    });
    const int err = errno;
    const auto fail = [&](int e, const QString &path) {
        out.reset();
        ::unlinkat(dstDir, newName.constData(), 0);
        throw FileError(e, path);
    };
    if (!ok)
        fail(err, failedAt == 2 ? to : from);
    const struct timespec times[2] = {now.st_atim, now.st_mtim};
    if (::ftruncate(out.get(), now.st_size) != 0 || ::fchmod(out.get(), now.st_mode & 0777) != 0
        || ::futimens(out.get(), times) != 0 || !syncedAndClosed(out))
        fail(errno, to);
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
        if (st.st_dev != device)
            throw FileError(EXDEV, from);
        if (depth > maxDepth)
            throw FileError(ENAMETOOLONG, from);
        const UnixFd source = openChildFolder(srcDir, name, st, from);
        if (::mkdirat(dstDir, newName.constData(), 0700) != 0)
            throw FileError(errno, to);
        struct stat made;
        if (::fstatat(dstDir, newName.constData(), &made, AT_SYMLINK_NOFOLLOW) != 0)
            throw FileError(errno, to);
        const UnixFd target = openChildFolder(dstDir, newName, made, to);
        for (const QByteArray &child : namesIn(source.get(), from)) {
            const QString childName = fromNativePath(child);
            duplicateAt(source.get(), child, childPath(from, childName), target.get(), child, childPath(to, childName),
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
        part = childPath(part, name);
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
    const UnixFd dir = openFolder(folder);
    QStringList names;
    for (const QByteArray &name : namesIn(dir.get(), folder))
        names.append(fromNativePath(name));
    return names;
}

void removeTree(const QString &path)
{
    const QFileInfo info(path);
    const UnixFd parent = openFolder(info.path());
    struct stat st;
    if (::fstatat(parent.get(), nativePath(info.fileName()).constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT)
            return;
        throw FileError(errno, path);
    }
    removeAt(parent.get(), nativePath(info.fileName()), path, st.st_dev, 0);
}

void duplicateTree(const QString &from, const QString &to, qint64 copyLimit)
{
    const QFileInfo source(from), target(to);
    const UnixFd srcDir = openFolder(source.path());
    const UnixFd dstDir = openFolder(target.path());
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
    QByteArray name = nativePath(childPath(folder, prefix + QStringLiteral("XXXXXX")));
    if (!::mkdtemp(name.data()))
        throw FileError(errno, childPath(folder, prefix));
    return fromNativePath(name);
}

QString makeScratchFolder(const QString &beside, const QString &tag)
{
    const QFileInfo info(beside);
    const QString made = makeFreshFolder(info.path(), QStringLiteral(".%1.%2-").arg(info.fileName(), tag));
    const QByteArray name = nativePath(made);
    UnixFd fd(::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat model;
    const bool own = ::lstat(nativePath(beside).constData(), &model) == 0 && S_ISDIR(model.st_mode)
                     && model.st_uid == ::geteuid();
    if (!fd.valid() || (own && ::fchmod(fd.get(), model.st_mode & 07777) != 0)) {
        const int err = errno;
        ::rmdir(name.constData());
        throw FileError(err, made);
    }
    // Someone else's folder lends it no rights: it is readable as a new folder here would be.
    if (!own)
        folderaccess::readableLikeFolder(fd.get(), info.path());
    return made;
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
    const QByteArray a = nativePath(from), b = nativePath(to);
    if (::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_NOREPLACE) == 0)
        return;
    if (errno != EINVAL && errno != ENOSYS)
        throw FileError(errno, errno == EEXIST ? to : from);
    // A file system without the flag (some network ones): looked at first, then renamed.
    struct stat st;
    if (::lstat(b.constData(), &st) == 0)
        throw FileError(EEXIST, to);
    if (::rename(a.constData(), b.constData()) != 0)
        throw FileError(errno, from);
}

} // namespace files
