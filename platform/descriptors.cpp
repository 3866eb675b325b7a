/*
 * Builds file operations on open folder descriptors plus a single name, with paths carried along
 * mainly for error messages. Failures either throw FileError or come back as false or an invalid
 * descriptor with errno set, so errno is saved before cleanup calls that could overwrite it.
 * NewFile goes from creation through write to finish, and its open descriptor marks it as
 * unfinished. Removal recurses through removeEntry, which enters folders by enterFolder and lists
 * them by names.
 */
#include "platform/descriptors.h"

#include "platform/files.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace files {

namespace {

// Deeper than this a tree is not walked: every level holds a descriptor open, and no lesson
// nests folders that deep.
constexpr int maxDepth = 128;

// Calls `make(name)` for "<prefix>" and a new random tail until it succeeds or fails for
// another reason than the name being taken. The name it made, or empty with errno set.
template<typename Make>
QByteArray madeUnderFreshName(const QByteArray &prefix, Make make)
{
    // `make` must set errno when it fails, since only EEXIST leads to another try; a hundred taken
    // names end in EEXIST. The -1 keeps the string's closing zero byte out of the draw.
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        QByteArray name = prefix;
        for (int i = 0; i < 6; ++i)
            name += letters[QRandomGenerator::system()->bounded(int(sizeof letters - 1))];
        if (make(name))
            return name;
        if (errno != EEXIST)
            return {};
    }
    errno = EEXIST;
    return {};
}

// Children go before their folder, because AT_REMOVEDIR takes only an empty one. The names are
// gathered in full before the first removal, so the folder is not changed while it is being read.
// Each level keeps its descriptor open until its children are gone.
void removeEntry(int parent, const QByteArray &name, const QString &path, dev_t device, int depth)
{
    struct stat st;
    if (::fstatat(parent, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        // Already gone is as good as removed; the unlink below accepts ENOENT for the same reason.
        if (errno == ENOENT)
            return;
        throw FileError(errno, path);
    }
    if (S_ISDIR(st.st_mode)) {
        const UnixFd folder = fd::enterFolder(parent, name, st, path, device, depth);
        for (const QByteArray &child : fd::names(folder.get(), path))
            removeEntry(folder.get(), child, fd::childPath(path, fromNativePath(child)), device, depth + 1);
    }
    if (::unlinkat(parent, name.constData(), S_ISDIR(st.st_mode) ? AT_REMOVEDIR : 0) != 0 && errno != ENOENT)
        throw FileError(errno, path);
}

dev_t deviceOf(int folder, const QString &path)
{
    struct stat st;
    if (::fstat(folder, &st) != 0)
        throw FileError(errno, path);
    return st.st_dev;
}

} // namespace

NewFile::NewFile(int dir, QByteArray name, QString path, UnixFd fd)
    : m_dir(dir), m_name(std::move(name)), m_path(std::move(path)), m_fd(std::move(fd))
{
}

NewFile::NewFile(int dir, const QByteArray &name, const QString &path, mode_t mode)
    : m_dir(dir), m_name(name), m_path(path),
      m_fd(::openat(dir, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode))
{
    // A throwing constructor runs no destructor, so a file that already stood under this name is
    // not unlinked.
    if (!m_fd.valid())
        throw FileError(errno, path);
}

NewFile NewFile::fresh(int dir, const QByteArray &prefix, const QString &path, mode_t mode)
{
    UnixFd fd;
    const QByteArray name = madeUnderFreshName(prefix, [&](const QByteArray &candidate) {
        fd = UnixFd(::openat(dir, candidate.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
        return fd.valid();
    });
    if (name.isEmpty())
        throw FileError(errno, path);
    return NewFile(dir, name, path, std::move(fd));
}

NewFile::~NewFile()
{
    // finish leaves the descriptor closed whether it succeeds or fails, so only a file still being
    // written is removed here.
    if (!m_fd.valid())
        return;
    m_fd.reset();
    ::unlinkat(m_dir, m_name.constData(), 0);
}

void NewFile::write(const char *data, qsizetype size)
{
    if (!fd::writeAll(m_fd.get(), data, size))
        throw FileError(errno, m_path);
}

void NewFile::finish()
{
    if (fd::syncAndClose(m_fd))
        return;
    // The descriptor is closed by now and the destructor will do nothing, so the removal happens
    // here; errno is kept because unlinkat may change it.
    const int err = errno;
    ::unlinkat(m_dir, m_name.constData(), 0);
    throw FileError(err, m_path);
}

namespace fd {

bool writeAll(int fd, const char *data, qint64 size)
{
    while (size > 0) {
        // One call asks for at most 1 GiB, so 2.5 GiB takes at least three rounds.
        const ssize_t written = ::write(fd, data, size_t(std::min<qint64>(size, 1 << 30)));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (written == 0) {
            // A write that takes nothing and names no error: counted as a full disk.
            errno = ENOSPC;
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

bool syncAndClose(UnixFd &file)
{
    if (::fsync(file.get()) != 0) {
        const int err = errno;
        file.reset();
        errno = err;
        return false;
    }
    // Linux closes the descriptor even when close reports EINTR; the bytes were already synced.
    return ::close(file.release()) == 0 || errno == EINTR;
}

bool syncFolder(int fd)
{
    return ::fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP || errno == EROFS;
}

QString childPath(const QString &folder, const QString &name)
{
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

namespace {
UnixFd openFolderWith(const QString &path, int flags)
{
    UnixFd fd(::open(nativePath(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | flags));
    if (!fd.valid())
        throw FileError(errno, path);
    return fd;
}
} // namespace

UnixFd openFolder(const QString &path)
{
    return openFolderWith(path, 0);
}

UnixFd openRealFolder(const QString &path)
{
    return openFolderWith(path, O_NOFOLLOW);
}

UnixFd openChildFolder(int parent, const QByteArray &name, const struct stat &st, const QString &path)
{
    UnixFd fd(::openat(parent, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.valid())
        throw FileError(errno, path);
    struct stat now;
    if (::fstat(fd.get(), &now) != 0)
        throw FileError(errno, path);
    // fstat reads the folder actually held open, so once the two match, a later swap of the name
    // no longer matters.
    if (!sameEntry(now, st))
        throw FileError(ENOENT, path);
    return fd;
}

UnixFd enterFolder(int parent, const QByteArray &name, const struct stat &st, const QString &path, dev_t device, int depth)
{
    // A mount point's stat already shows the mounted file system's device, so it is refused before
    // it is opened. Depth 128 is still entered, 129 is not.
    if (st.st_dev != device)
        throw FileError(EXDEV, path);
    if (depth > maxDepth)
        throw FileError(ENAMETOOLONG, path);
    return openChildFolder(parent, name, st, path);
}

QList<QByteArray> names(int folder, const QString &path)
{
    // A descriptor of its own for the listing, which the directory stream closes.
    UnixFd copy(::dup(folder));
    if (!copy.valid())
        throw FileError(errno, path);
    DIR *dir = ::fdopendir(copy.get());
    if (!dir)
        throw FileError(errno, path);
    // The stream owns the descriptor now; keeping it here too would close it twice. A dup shares
    // its read position with the original, hence the rewind, without which a second listing could
    // come out empty.
    copy.release();
    ::rewinddir(dir);
    QList<QByteArray> found;
    // readdir returns null both at the end and on failure; only errno tells them apart, so it is
    // cleared before each call.
    errno = 0;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            found.append(name);
        errno = 0;
    }
    const int err = errno;
    ::closedir(dir);
    if (err != 0)
        throw FileError(err, path);
    return found;
}

void removeAt(int parent, const QByteArray &name, const QString &path)
{
    removeEntry(parent, name, path, deviceOf(parent, path), 0);
}

void removeContents(int folder, const QString &path)
{
    const dev_t device = deviceOf(folder, path);
    for (const QByteArray &child : names(folder, path))
        removeEntry(folder, child, childPath(path, fromNativePath(child)), device, 1);
}

bool renameNoReplace(int fromDir, const QByteArray &from, int toDir, const QByteArray &to)
{
    if (::renameat2(fromDir, from.constData(), toDir, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    // These three mean the flag is not supported and lead to the fallback; other errors, EEXIST
    // among them, are final. The fallback's look does not follow links, so a dangling link at `to`
    // counts as taken.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return false;
    struct stat st;
    if (::fstatat(toDir, to.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::renameat(fromDir, from.constData(), toDir, to.constData()) == 0;
}

FreshFolder makeFreshFolder(int parent, const QByteArray &prefix, const QString &parentPath)
{
    const QByteArray name = madeUnderFreshName(prefix, [&](const QByteArray &candidate) {
        return ::mkdirat(parent, candidate.constData(), S_IRWXU) == 0;
    });
    if (name.isEmpty())
        throw FileError(errno, childPath(parentPath, fromNativePath(prefix)));
    const QString path = childPath(parentPath, fromNativePath(name));
    // Between the making and the opening another account could have put something of its own
    // under the name: a link is refused by the open, a folder of another owner or one with
    // something in it by the checks.
    UnixFd made(::openat(parent, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!made.valid())
        throw FileError(errno, path);
    struct stat own, around;
    if (::fstat(made.get(), &own) != 0 || ::fstat(parent, &around) != 0)
        throw FileError(errno, path);
    // With uid 1000 on a share that shows uid 65534 everywhere, the folder passes because its
    // parent shows 65534 too.
    if ((own.st_uid != ::geteuid() && own.st_uid != around.st_uid) || !names(made.get(), path).isEmpty())
        throw FileError(EEXIST, path);
    return {name, std::move(made)};
}

UnixFd openRegular(int dir, const QByteArray &name)
{
    // O_NONBLOCK lets the open of a pipe without a writer return at once, so that the fstat below
    // can turn it away; O_NOCTTY keeps a terminal from becoming the controlling one.
    UnixFd file(::openat(dir, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.valid())
        return file;
    struct stat st;
    const int err = ::fstat(file.get(), &st) != 0 ? errno : S_ISREG(st.st_mode) ? 0 : EISDIR;
    if (err == 0)
        return file;
    file.reset();
    errno = err;
    return file;
}

QByteArray readAll(int fd, qint64 limit, const QString &path)
{
    struct stat st;
    if (::fstat(fd, &st) != 0)
        throw FileError(errno, path);
    if (st.st_size > limit)
        throw FileError(EFBIG, path);
    // What it claims only sizes the first buffer: it is read to its end, which may come later
    // (it grew meanwhile) or sooner, and never more than one byte past the limit.
    QByteArray bytes(qsizetype(st.st_size) + 1, Qt::Uninitialized);
    qsizetype got = 0;
    for (;;) {
        if (got == bytes.size()) {
            // The buffer never exceeds limit + 1, so filling it past the limit proves the file too
            // large. With limit 100 and a claimed size of 0, the buffer starts at 1 byte and grows
            // to min(1 * 2 + 4096, 101) = 101; a 101st byte then throws.
            if (got > limit)
                throw FileError(EFBIG, path);
            bytes.resize(qsizetype(std::min<qint64>(qint64(got) * 2 + 4096, limit + 1)));
        }
        const ssize_t n = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw FileError(errno, path);
        if (n == 0)
            break;
        got += n;
    }
    bytes.truncate(got);
    return bytes;
}

} // namespace fd

} // namespace files
