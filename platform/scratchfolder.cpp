#include "platform/scratchfolder.h"

#include "platform/files.h"
#include "platform/ioerror.h"
#include "platform/safefile.h"

#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

namespace {

[[noreturn]] void fail(const QString &what, const QString &path, int err)
{
    throw AppError(QStringLiteral("%1 «%2»: %3.").arg(what, readablePath(path), systemReason(err)));
}

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A folder made by this program holds only flat files; anything deeper was put there by someone
// else, and past this depth it is left rather than followed down without end.
constexpr int deepestRemoved = 16;

// Empties the folder open as `fd`: every entry is looked at as it is on disk, a folder is
// entered only through a handle opened without following links, a link is removed itself.
// Returns false when something could not be removed.
bool removeContents(int fd, int depth)
{
    const int listFd = ::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listFd < 0)
        return false;
    DIR *dir = ::fdopendir(listFd);
    if (!dir) {
        ::close(listFd);
        return false;
    }
    bool all = true;
    while (const dirent *d = ::readdir(dir)) {
        const char *name = d->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        struct stat st;
        if (::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISDIR(st.st_mode)) {
            const int sub = depth < deepestRemoved ? ::openat(fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC) : -1;
            if (sub < 0) {
                all = false;
                continue;
            }
            all = removeContents(sub, depth + 1) && all;
            ::close(sub);
            all = ::unlinkat(fd, name, AT_REMOVEDIR) == 0 && all;
        } else {
            all = ::unlinkat(fd, name, 0) == 0 && all;
        }
    }
    ::closedir(dir);
    return all;
}

bool isEmpty(int fd)
{
    const int listFd = ::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR *dir = listFd < 0 ? nullptr : ::fdopendir(listFd);
    if (!dir) {
        if (listFd >= 0)
            ::close(listFd);
        return false;
    }
    bool empty = true;
    while (const dirent *d = ::readdir(dir))
        empty = empty && (std::strcmp(d->d_name, ".") == 0 || std::strcmp(d->d_name, "..") == 0);
    ::closedir(dir);
    return empty;
}

// A folder's entries reach the disk; a file system that cannot do this for a folder (some
// network and FUSE ones) says so, and that is no failure.
bool syncFolder(int fd)
{
    return ::fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP || errno == EROFS;
}

QByteArray randomName(const QString &prefix)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray name = nativePath(prefix);
    for (int i = 0; i < 8; ++i)
        name += letters[QRandomGenerator::system()->bounded(36)];
    return name;
}

} // namespace

ScratchFolder::ScratchFolder(const QString &parent, const QString &prefix) : m_parent(parent)
{
    m_parentFd = ::open(nativePath(parent).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat parentStat;
    if (m_parentFd < 0 || ::fstat(m_parentFd, &parentStat) != 0)
        fail(QStringLiteral("Не удалось открыть папку"), parent, errno);
    m_parentMode = parentStat.st_mode;
    QByteArray name;
    for (int attempt = 0;; ++attempt) {
        name = randomName(prefix);
        if (::mkdirat(m_parentFd, name.constData(), S_IRWXU) == 0)
            break;
        if (errno != EEXIST || attempt == 20)
            fail(QStringLiteral("Не удалось создать папку"), joinPath(parent, fromNativePath(name)), errno);
    }
    m_name = fromNativePath(name);
    // Between the making and the opening another account could have put something of its own
    // under the name: a link is refused by the open, a folder of another owner (where owners
    // mean something: a network share may show every file as one owner's) or one with something
    // in it by the checks.
    m_fd = ::openat(m_parentFd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat own;
    const bool ours = m_fd >= 0 && ::fstat(m_fd, &own) == 0 && (own.st_uid == ::geteuid() || own.st_uid == parentStat.st_uid)
                      && isEmpty(m_fd);
    if (!ours) {
        const int err = m_fd < 0 ? errno : EEXIST;
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
        ::close(m_parentFd);
        m_parentFd = -1;
        fail(QStringLiteral("Не удалось создать папку"), path(), err);
    }
}

ScratchFolder::~ScratchFolder()
{
    if (!m_kept && !m_removed && m_fd >= 0) {
        try {
            remove();
        } catch (const AppError &) {
            // Nothing to tell from here; what could not go stays under its hidden name.
        }
    }
    if (m_fd >= 0)
        ::close(m_fd);
    if (m_parentFd >= 0)
        ::close(m_parentFd);
}

QString ScratchFolder::path() const
{
    return joinPath(m_parent, m_name);
}

bool ScratchFolder::stillHere(const QByteArray &name) const
{
    struct stat there, own;
    return ::fstatat(m_parentFd, name.constData(), &there, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(m_fd, &own) == 0
           && S_ISDIR(there.st_mode) && sameFile(there, own);
}

ScratchFolder::NewFile ScratchFolder::createFile(const QString &fileName)
{
    const mode_t mode = S_IRUSR | S_IWUSR | (m_parentMode & (S_IRGRP | S_IROTH));
    const int fd = ::openat(m_fd, nativePath(fileName).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    const QString filePath = joinPath(path(), fileName);
    if (fd < 0)
        fail(QStringLiteral("Не удалось создать файл"), filePath, errno);
    // The account's umask may have taken bits away that the folder grants. A failure is left
    // alone, as folderaccess does: on a share that keeps no modes the mount decides anyway.
    [[maybe_unused]] const int ignored = ::fchmod(fd, mode);
    return NewFile(fd, filePath);
}

ScratchFolder::NewFile::NewFile(NewFile &&other) noexcept : m_fd(other.m_fd), m_path(std::move(other.m_path))
{
    other.m_fd = -1;
}

ScratchFolder::NewFile::~NewFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void ScratchFolder::NewFile::write(const char *data, qsizetype size)
{
    while (size > 0) {
        const ssize_t n = ::write(m_fd, data, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            fail(QStringLiteral("Не удалось записать файл"), m_path, n < 0 ? errno : ENOSPC);
        data += n;
        size -= n;
    }
}

void ScratchFolder::NewFile::finish()
{
    const int fd = m_fd;
    m_fd = -1;
    if (::fsync(fd) != 0) {
        const int err = errno;
        ::close(fd);
        fail(QStringLiteral("Не удалось записать файл"), m_path, err);
    }
    if (::close(fd) != 0)
        fail(QStringLiteral("Не удалось записать файл"), m_path, errno);
}

void ScratchFolder::removeFile(const QString &fileName)
{
    if (::unlinkat(m_fd, nativePath(fileName).constData(), 0) != 0 && errno != ENOENT)
        fail(QStringLiteral("Не удалось удалить файл"), joinPath(path(), fileName), errno);
}

void ScratchFolder::moveInto(const QString &newName)
{
    const QByteArray from = nativePath(m_name);
    const QByteArray to = nativePath(newName);
    const QString target = joinPath(m_parent, newName);
    const mode_t open = m_parentMode & (S_IRGRP | S_IXGRP | S_IROTH | S_IXOTH);
    [[maybe_unused]] const int ignored = ::fchmod(m_fd, S_IRWXU | open);
    if (!syncFolder(m_fd))
        fail(QStringLiteral("Не удалось записать папку"), path(), errno);
    if (!stillHere(from))
        fail(QStringLiteral("Не удалось переименовать папку"), path(), ENOENT);
    int done = ::renameat2(m_parentFd, from.constData(), m_parentFd, to.constData(), RENAME_NOREPLACE);
    if (done != 0 && (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP)) {
        // Network file systems know no "never over": the name is looked at just before instead,
        // and a plain rename still refuses to go over a file or a folder that is not empty.
        struct stat st;
        if (::fstatat(m_parentFd, to.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0)
            errno = EEXIST;
        else
            done = ::renameat(m_parentFd, from.constData(), m_parentFd, to.constData());
    }
    if (done != 0)
        fail(QStringLiteral("Не удалось переименовать папку в"), target, errno);
    if (!stillHere(to)) {
        // Something else was moved in our folder's place just before: it goes back where it was.
        ::renameat(m_parentFd, to.constData(), m_parentFd, from.constData());
        fail(QStringLiteral("Не удалось переименовать папку в"), target, EEXIST);
    }
    if (!syncFolder(m_parentFd)) {
        const int err = errno;
        ::renameat(m_parentFd, to.constData(), m_parentFd, from.constData());
        fail(QStringLiteral("Не удалось записать папку"), m_parent, err);
    }
    m_kept = true;
}

void ScratchFolder::moveBack(const QString &newName)
{
    const QByteArray from = nativePath(newName);
    if (!stillHere(from))
        fail(QStringLiteral("Не удалось убрать папку"), joinPath(m_parent, newName), ENOENT);
    if (::renameat(m_parentFd, from.constData(), m_parentFd, nativePath(m_name).constData()) != 0)
        fail(QStringLiteral("Не удалось убрать папку"), joinPath(m_parent, newName), errno);
    syncFolder(m_parentFd);
    m_kept = false;
}

void ScratchFolder::remove()
{
    if (m_removed)
        return;
    const bool emptied = removeContents(m_fd, 0);
    const QByteArray name = nativePath(m_name);
    // Only the folder this handle holds goes; whatever another account put under its name stays.
    if (stillHere(name) && ::unlinkat(m_parentFd, name.constData(), AT_REMOVEDIR) != 0)
        fail(QStringLiteral("Не удалось удалить папку"), path(), errno);
    if (!emptied)
        fail(QStringLiteral("Не удалось удалить папку"), path(), ENOTEMPTY);
    m_removed = true;
}

} // namespace files
