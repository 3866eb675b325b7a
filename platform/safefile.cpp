#include "platform/safefile.h"

#include "platform/files.h"
#include "platform/folderaccess.h"
#include "platform/unixfd.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

QString systemReason(int err)
{
    switch (err) {
    case ENOSPC: return QStringLiteral("диск заполнен");
    case EDQUOT: return QStringLiteral("превышена квота на диске");
    case EACCES:
    case EPERM: return QStringLiteral("нет прав доступа");
    case EROFS: return QStringLiteral("диск только для чтения");
    case EIO: return QStringLiteral("ошибка ввода-вывода (диск неисправен или отключён)");
    case ENOENT: return QStringLiteral("папки или файла больше нет");
    case ENOTDIR: return QStringLiteral("на пути к файлу не папка");
    case ELOOP: return QStringLiteral("на этом месте ссылка на другое место, а по ссылкам программа не ходит");
    case EEXIST: return QStringLiteral("такое имя уже занято");
    case ENOTEMPTY: return QStringLiteral("папка не пуста");
    case EISDIR: return QStringLiteral("на этом месте папка, а не файл");
    case EFBIG: return QStringLiteral("файл слишком велик");
    case EXDEV: return QStringLiteral("это место на другом диске");
    case ENAMETOOLONG: return QStringLiteral("слишком длинное имя");
    case EBUSY:
    case ETXTBSY: return QStringLiteral("файл занят другой программой");
    case EMFILE:
    case ENFILE: return QStringLiteral("открыто слишком много файлов");
    default: return QStringLiteral("ошибка файловой системы (код %1)").arg(err);
    }
}

QString failureText(int err, const QString &path)
{
    QString reason = systemReason(err);
    reason[0] = reason.at(0).toUpper();
    return QStringLiteral("%1: %2").arg(reason, QDir::toNativeSeparators(readablePath(path)));
}

FileError::FileError(int err, const QString &path) : AppError(failureText(err, path)), m_errno(err) {}

namespace fd {

bool writeAll(int fd, const char *data, qint64 size)
{
    while (size > 0) {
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

bool syncFolder(int fd)
{
    if (::fsync(fd) == 0)
        return true;
    return errno == EINVAL || errno == ENOTSUP || errno == EROFS;
}

} // namespace fd

namespace {

// Checks the file's bytes onto the disk and closes it; false with errno set when either failed.
bool syncAndClose(UnixFd &file)
{
    if (::fsync(file.get()) != 0) {
        const int err = errno;
        file.reset();
        errno = err;
        return false;
    }
    // Linux closes the descriptor even when close reports EINTR; the bytes were already synced.
    if (::close(file.release()) != 0 && errno != EINTR)
        return false;
    return true;
}

QString randomTail()
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString tail;
    for (int i = 0; i < 8; ++i)
        tail += QLatin1Char(letters[QRandomGenerator::system()->bounded(int(sizeof letters - 1))]);
    return tail;
}

} // namespace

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
    const bool keepMode = replacing && S_ISREG(old.st_mode) && old.st_uid == ::geteuid();

    // The temporary name is new every time and taken exclusively: whatever a pupil put under a
    // name of this kind is never opened.
    QByteArray temp;
    UnixFd file;
    for (int attempt = 0; attempt < 100 && !file.valid(); ++attempt) {
        temp = nativePath(QStringLiteral(".%1.velgo-%2").arg(info.fileName(), randomTail()));
        file = UnixFd(::openat(dir.get(), temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (!file.valid() && errno != EEXIST)
            throw FileError(errno, path);
    }
    if (!file.valid())
        throw FileError(EEXIST, path);

    const auto fail = [&](int err) {
        file.reset();
        ::unlinkat(dir.get(), temp.constData(), 0);
        throw FileError(err, path);
    };
    if (keepMode)
        ::fchmod(file.get(), old.st_mode & 0777);
    folderaccess::readableLikeFolder(file.get(), folder);
    if (!fd::writeAll(file.get(), bytes.constData(), bytes.size()) || !syncAndClose(file))
        fail(errno);
    if (::renameat(dir.get(), temp.constData(), dir.get(), name.constData()) != 0)
        fail(errno);
    if (!fd::syncFolder(dir.get()))
        throw FileError(errno, path);
}

void writeNewFile(const QString &path, const QByteArray &bytes)
{
    const QByteArray native = nativePath(path);
    UnixFd file(::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!file.valid())
        throw FileError(errno, path);
    if (!fd::writeAll(file.get(), bytes.constData(), bytes.size()) || !syncAndClose(file)) {
        const int err = errno;
        file.reset();
        ::unlink(native.constData());
        throw FileError(err, path);
    }
}

QByteArray readWholeFile(const QString &path, qint64 limit)
{
    // O_NONBLOCK: a pipe put under a lesson file's name must not hold the program.
    UnixFd file(::open(nativePath(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!file.valid())
        throw FileError(errno, path);
    struct stat st;
    if (::fstat(file.get(), &st) != 0)
        throw FileError(errno, path);
    if (!S_ISREG(st.st_mode))
        throw FileError(EISDIR, path);
    if (st.st_size > limit)
        throw FileError(EFBIG, path);
    QByteArray bytes(qsizetype(st.st_size), Qt::Uninitialized);
    qint64 got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(file.get(), bytes.data() + got, size_t(bytes.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw FileError(errno, path);
        if (n == 0)
            break; // it shrank meanwhile: what is there is what it holds
        got += n;
    }
    bytes.truncate(qsizetype(got));
    return bytes;
}

} // namespace files
