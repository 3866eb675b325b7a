#include "platform/sharedfile.h"

#include "platform/files.h"
#include "platform/folderaccess.h"
#include "platform/ioerror.h"

#include <QDeadlineTimer>
#include <QRandomGenerator>

#include <chrono>
#include <thread>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// An open-file-description lock belongs to this one open file, not to the process, so it holds
// between two opens in the same program as well as between programs, and closing ends it.
// While another writer holds it, it is tried again after a short, slightly random pause (so
// writers that were turned away together do not come back together) until `waitMs` have passed.
void lockForWriting(int fd, int waitMs)
{
    const QDeadlineTimer deadline(waitMs);
    for (;;) {
        struct flock lock = {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = 0;
        lock.l_len = 0; // the whole file, however far it grows
        if (::fcntl(fd, F_OFD_SETLK, &lock) == 0)
            return;
        const int err = errno;
        if (err == EINTR)
            continue;
        if (err != EAGAIN && err != EACCES)
            throw InOutError::fromErrno(err);
        const qint64 left = deadline.remainingTime();
        if (left <= 0)
            throw InOutError(InOutError::SharingViolation);
        const qint64 pause = std::min<qint64>(left, 5 + QRandomGenerator::global()->bounded(20));
        std::this_thread::sleep_for(std::chrono::milliseconds(pause));
    }
}

int openFile(const QByteArray &name, int flags)
{
    int fd;
    do {
        fd = ::open(name.constData(), flags | O_RDWR | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

} // namespace

SharedFile SharedFile::openForWriting(const QString &path, bool create, int lockWaitMs)
{
    const int fd = create ? folderaccess::createOrOpen(path, O_RDWR) : openFile(files::nativePath(path), 0);
    if (fd < 0)
        throw InOutError::fromErrno(errno);
    SharedFile file(fd);
    lockForWriting(fd, lockWaitMs);
    return file;
}

SharedFile::SharedFile(SharedFile &&other) noexcept
    : m_fd(other.m_fd)
{
    other.m_fd = -1;
}

SharedFile::~SharedFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

qint64 SharedFile::size() const
{
    struct stat st;
    if (::fstat(m_fd, &st) != 0)
        throw InOutError::fromErrno(errno);
    return st.st_size;
}

QByteArray SharedFile::readTail(qint64 n) const
{
    const qint64 end = size();
    const qint64 start = end > n ? end - n : 0;
    QByteArray bytes(end - start, '\0');
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::pread(m_fd, bytes.data() + done, size_t(bytes.size() - done), start + done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw InOutError::fromErrno(errno);
        if (got == 0)
            break; // cut shorter meanwhile by a writer that ignores the lock
        done += got;
    }
    bytes.truncate(done);
    return bytes;
}

void SharedFile::truncate(qint64 size)
{
    if (::ftruncate(m_fd, size) != 0)
        throw InOutError::fromErrno(errno);
}

void SharedFile::appendAll(const QByteArray &bytes)
{
    const qint64 start = size();
    int err = 0;
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::pwrite(m_fd, bytes.constData() + done, size_t(bytes.size() - done), start + done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            err = put < 0 ? errno : EIO;
            break;
        }
        done += put; // a short write (the disk filling up) goes round again and gets the error
    }
    // A disk that fills up may report it only when the data reaches it; a line is not written
    // until it is there.
    if (err == 0 && ::fdatasync(m_fd) != 0)
        err = errno;
    if (err != 0) {
        // Best effort: if even this fails, the error that started it is the one worth showing.
        [[maybe_unused]] const int ignored = ::ftruncate(m_fd, start);
        throw InOutError::fromErrno(err);
    }
}

void appendSharedLine(const QString &path, bool create, const QByteArray &line, int lockWaitMs)
{
    SharedFile file = SharedFile::openForWriting(path, create, lockWaitMs);
    const QByteArray tail = file.readTail(ctrlZSearch);
    const qsizetype ctrlZ = tail.indexOf(char(26));
    qint64 size = file.size();
    if (ctrlZ >= 0) {
        size -= tail.size() - ctrlZ;
        file.truncate(size);
    }
    // A lone CR ends a line for a reader too; a lone LF does not.
    const QByteArray last = file.readTail(1);
    const bool lineEnded = size == 0 || last == "\r" || (last == "\n" && file.readTail(2) == "\r\n");
    file.appendAll(lineEnded ? line : "\r\n" + line);
}
