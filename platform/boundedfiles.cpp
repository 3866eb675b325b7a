#include "platform/boundedfiles.h"

#include "platform/files.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

FolderListing listFolder(const QString &path, int limit)
{
    FolderListing listing;
    DIR *dir = ::opendir(nativePath(fromLessonPath(path)).constData());
    if (!dir) {
        listing.error = errno;
        return listing;
    }
    QList<QByteArray> names;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        if (names.size() >= limit) {
            listing.complete = false;
            ::closedir(dir);
            return listing;
        }
        names.append(name);
    }
    std::sort(names.begin(), names.end());
    const int fd = ::dirfd(dir);
    for (const QByteArray &name : std::as_const(names)) {
        struct stat st;
        const bool known = ::fstatat(fd, name.constData(), &st, 0) == 0;
        FolderEntry entry;
        entry.name = fromNativePath(name);
        entry.readable = readablePath(entry.name);
        entry.file = known && S_ISREG(st.st_mode);
        entry.folder = known && S_ISDIR(st.st_mode);
        listing.entries.append(entry);
    }
    ::closedir(dir);
    return listing;
}

PathState pathState(const QString &path)
{
    const QByteArray native = nativePath(path);
    if (native.isEmpty() || native.contains('\0'))
        return PathState::Missing;
    struct stat st;
    if (::stat(native.constData(), &st) != 0)
        return errno == EACCES ? PathState::Unreadable : PathState::Missing;
    if (!S_ISREG(st.st_mode))
        return PathState::NotAFile;
    return ::access(native.constData(), R_OK) == 0 ? PathState::Readable : PathState::Unreadable;
}

CappedRead readCapped(const QString &path, qint64 limit)
{
    CappedRead read;
    const QByteArray native = nativePath(path);
    if (native.isEmpty() || native.contains('\0')) {
        read.state = PathState::Missing;
        return read;
    }
    // Without O_NONBLOCK, opening a named pipe would wait for a writer that never comes.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        read.error = errno;
        read.state = errno == ENOENT || errno == ENOTDIR ? PathState::Missing : PathState::Unreadable;
        return read;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        read.state = PathState::NotAFile;
        return read;
    }
    if (st.st_size > limit) {
        ::close(fd);
        read.whole = false;
        return read;
    }
    // Read up to one byte past the limit, so a file that grew since fstat is still told as too large.
    const qsizetype most = qsizetype(limit) + 1;
    QByteArray bytes(qsizetype(st.st_size) + 1, Qt::Uninitialized);
    qsizetype done = 0;
    for (;;) {
        if (done == bytes.size()) {
            if (done == most)
                break;
            bytes.resize(std::min(most, bytes.size() * 2 + 65536));
        }
        const ssize_t n = ::read(fd, bytes.data() + done, size_t(bytes.size() - done));
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            read.error = errno;
            read.state = PathState::Unreadable;
            ::close(fd);
            return read;
        }
        done += n;
    }
    ::close(fd);
    if (done > limit) {
        read.whole = false;
        return read;
    }
    bytes.truncate(done);
    read.bytes = bytes;
    return read;
}

QString failureReason(int error)
{
    switch (error) {
    case 0:
        return QStringLiteral("не прочитать");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("его нет");
    case EACCES:
    case EPERM:
        return QStringLiteral("нет права на чтение");
    case EIO:
        return QStringLiteral("ошибка чтения с диска");
    case EISDIR:
        return QStringLiteral("это папка, а не файл");
    case ENAMETOOLONG:
        return QStringLiteral("слишком длинное имя");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("открыто слишком много файлов");
    default:
        return QStringLiteral("ошибка ввода-вывода %1").arg(error);
    }
}

} // namespace files
