#include "platform/presencelock.h"

#include "platform/files.h"
#include "platform/folderaccess.h"

#include <QDeadlineTimer>
#include <QRandomGenerator>

#include <chrono>
#include <thread>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace presence {

namespace {

// Whoever may write the folder may put anything under the file's name: a link is not followed,
// a pipe is not waited on, and only a plain file is used.
int openLockFile(const QString &path, int access, bool create)
{
    const int flags = access | O_NOFOLLOW | O_NONBLOCK;
    int fd;
    do {
        fd = ::open(files::nativePath(path).constData(), flags | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0 && errno == ENOENT && create)
        fd = folderaccess::createOrOpen(path, flags);
    struct stat st;
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd);
        return -1;
    }
    return fd;
}

struct flock region(short type, qint64 start, qint64 length)
{
    struct flock lock = {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = start;
    lock.l_len = length; // 0: to the end of the file, however far it grows
    return lock;
}

// The lock that keeps `type` out of the bytes, if any: F_UNLCK when none; -1 when the file
// system cannot tell.
int conflicting(int fd, short type, qint64 start, qint64 length)
{
    struct flock lock = region(type, start, length);
    int result;
    do {
        result = ::fcntl(fd, F_OFD_GETLK, &lock);
    } while (result != 0 && errno == EINTR);
    return result == 0 ? lock.l_type : -1;
}

// 0 when taken, else errno (EAGAIN or EACCES: another holds a conflicting lock).
int take(int fd, short type, qint64 start, qint64 length)
{
    struct flock lock = region(type, start, length);
    int result;
    do {
        result = ::fcntl(fd, F_OFD_SETLK, &lock);
    } while (result != 0 && errno == EINTR);
    return result == 0 ? 0 : errno;
}

bool refused(int err)
{
    return err == EAGAIN || err == EACCES;
}

enum class Seat { Taken, Claimed, Failed };

// Sits on the first free seat (on the last one, shared, when all are taken).
Seat sitDown(int fd, Range range)
{
    for (int seat = 0; seat < range.seats; ++seat) {
        const qint64 at = range.start + seat;
        const int there = conflicting(fd, F_WRLCK, at, 1);
        if (there == F_WRLCK)
            return Seat::Claimed;
        if (there == F_RDLCK && seat + 1 < range.seats)
            continue;
        if (there < 0)
            return Seat::Failed;
        const int err = take(fd, F_RDLCK, at, 1);
        if (err == 0)
            return Seat::Taken;
        return refused(err) ? Seat::Claimed : Seat::Failed; // a changer came in between
    }
    return Seat::Failed;
}

Occupancy look(int fd, Range range)
{
    Occupancy seen;
    for (int seat = 0; seat < range.seats; ++seat) {
        const int there = conflicting(fd, F_WRLCK, range.start + seat, 1);
        if (there == F_RDLCK)
            ++seen.present;
        else if (there == F_WRLCK)
            seen.claimed = true;
    }
    return seen;
}

} // namespace

Announcement::Announcement(Announcement &&other) noexcept : m_fd(other.m_fd)
{
    other.m_fd = -1;
}

Announcement &Announcement::operator=(Announcement &&other) noexcept
{
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = other.m_fd;
        other.m_fd = -1;
    }
    return *this;
}

Announcement::~Announcement()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

Announcement announce(const QString &path, Range range, int waitMs)
{
    // A read lock needs the file open for reading only; a pupil may not write a file another
    // account made.
    const int fd = openLockFile(path, O_RDONLY, true);
    if (fd < 0)
        return {};
    const QDeadlineTimer deadline(waitMs);
    for (;;) {
        switch (sitDown(fd, range)) {
        case Seat::Taken:
            return Announcement(fd);
        case Seat::Failed:
            ::close(fd);
            return {};
        case Seat::Claimed:
            break;
        }
        const qint64 left = deadline.remainingTime();
        if (left <= 0) {
            ::close(fd);
            return {};
        }
        const qint64 pause = std::min<qint64>(left, 10 + QRandomGenerator::global()->bounded(30));
        std::this_thread::sleep_for(std::chrono::milliseconds(pause));
    }
}

Claim::Claim(Claim &&other) noexcept : m_fd(other.m_fd), m_others(other.m_others)
{
    other.m_fd = -1;
}

Claim &Claim::operator=(Claim &&other) noexcept
{
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = other.m_fd;
        m_others = other.m_others;
        other.m_fd = -1;
    }
    return *this;
}

Claim::~Claim()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

Claim claim(const QString &path, Range range, bool make)
{
    Claim result;
    int fd = openLockFile(path, O_RDWR, make);
    if (fd < 0) {
        // Another account's file this one may not write: looked at, not held.
        fd = openLockFile(path, O_RDONLY, false);
        if (fd >= 0) {
            result.m_others = look(fd, range);
            ::close(fd);
        }
        return result;
    }
    // Those present may leave between a refusal and the look that follows it.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int err = take(fd, F_WRLCK, range.start, range.seats);
        if (err == 0) {
            result.m_fd = fd;
            return result;
        }
        if (!refused(err))
            break; // a file system without locks: nobody can be seen there
        result.m_others = look(fd, range);
        if (!result.free())
            break;
    }
    // Refused each time with no seat taken: a lock over the range that sits on no single seat.
    if (result.free()) {
        const int there = conflicting(fd, F_WRLCK, range.start, range.seats);
        if (there == F_RDLCK)
            result.m_others.present = 1;
        else if (there == F_WRLCK)
            result.m_others.claimed = true;
    }
    ::close(fd);
    return result;
}

bool anyonePresent(const QString &path)
{
    const int fd = openLockFile(path, O_RDONLY, false);
    if (fd < 0)
        return false;
    const int there = conflicting(fd, F_WRLCK, 0, 0);
    ::close(fd);
    return there == F_RDLCK || there == F_WRLCK;
}

} // namespace presence
