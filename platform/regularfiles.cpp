#include "platform/regularfiles.h"

#include "platform/files.h"
#include "platform/ioerror.h"
#include "platform/safefile.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

namespace {
RegularFiles::Kind kindOf(mode_t mode)
{
    if (S_ISREG(mode))
        return RegularFiles::Kind::File;
    if (S_ISDIR(mode))
        return RegularFiles::Kind::Folder;
    if (S_ISLNK(mode))
        return RegularFiles::Kind::Link;
    return RegularFiles::Kind::Other;
}

QString shown(const QString &path)
{
    return readablePath(path);
}
} // namespace

RegularFiles::RegularFiles(const QString &folder) : m_folder(folder)
{
    m_fd = ::open(nativePath(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (m_fd >= 0)
        return;
    const int err = errno;
    if (err == ELOOP)
        throw AppError(QStringLiteral("Папка «%1» — символическая ссылка: её файлы не читаются.").arg(shown(folder)));
    throw AppError(QStringLiteral("Не удалось открыть папку «%1»: %2").arg(shown(folder), systemReason(err)));
}

RegularFiles::~RegularFiles()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

QList<RegularFiles::Entry> RegularFiles::entries() const
{
    QList<Entry> out;
    // A handle of its own for the listing: the folder's handle keeps its position untouched.
    const int listFd = ::openat(m_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listFd < 0)
        return out;
    DIR *dir = ::fdopendir(listFd);
    if (!dir) {
        ::close(listFd);
        return out;
    }
    while (const dirent *d = ::readdir(dir)) {
        const QByteArray name(d->d_name);
        if (name == "." || name == "..")
            continue;
        struct stat st;
        if (::fstatat(m_fd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        out.append({fromNativePath(name), kindOf(st.st_mode), qint64(st.st_size), qint64(st.st_mtim.tv_sec)});
    }
    ::closedir(dir);
    std::sort(out.begin(), out.end(), [](const Entry &a, const Entry &b) { return nativePath(a.name) < nativePath(b.name); });
    return out;
}

std::optional<QByteArray> RegularFiles::read(const QString &name, qint64 maxBytes) const
{
    const QString path = joinPath(m_folder, name);
    auto fail = [&](int err) -> AppError {
        return AppError(QStringLiteral("Не удалось прочитать файл «%1»: %2").arg(shown(path), systemReason(err)));
    };
    // O_NONBLOCK: a FIFO put there since the listing does not hold the open up.
    const int fd = ::openat(m_fd, nativePath(name).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (errno == ELOOP || errno == ENXIO || errno == ENOENT)
            return std::nullopt;
        throw fail(errno);
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    QByteArray bytes;
    bytes.resize(qsizetype(std::min<qint64>(st.st_size, maxBytes)) + 1);
    qsizetype got = 0;
    for (;;) {
        if (got == bytes.size()) {
            if (got > maxBytes)
                break;
            bytes.resize(std::min<qsizetype>(got * 2 + 4096, qsizetype(maxBytes) + 1));
        }
        const ssize_t n = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int err = errno;
            ::close(fd);
            throw fail(err);
        }
        if (n == 0)
            break;
        got += n;
    }
    ::close(fd);
    if (got > maxBytes)
        throw AppError(QStringLiteral("Файл «%1» больше %2 МБ.").arg(shown(path)).arg(maxBytes >> 20));
    bytes.truncate(got);
    return bytes;
}

} // namespace files
