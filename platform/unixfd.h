// A file descriptor that closes itself, for the files of platform/ that work on descriptors
// (descriptors.h and the files built on it). Closing here ignores its result: where a close must
// be checked (a file just written), fd::syncAndClose closes it with release() and checks it.
#pragma once

#include <unistd.h>

namespace files {

class UnixFd
{
public:
    UnixFd() = default;
    explicit UnixFd(int fd) : m_fd(fd) {}
    UnixFd(const UnixFd &) = delete;
    UnixFd &operator=(const UnixFd &) = delete;
    UnixFd(UnixFd &&other) noexcept : m_fd(other.release()) {}
    UnixFd &operator=(UnixFd &&other) noexcept
    {
        if (this != &other) {
            reset();
            m_fd = other.release();
        }
        return *this;
    }
    ~UnixFd() { reset(); }

    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    int release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }
    void reset()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd = -1;
};

} // namespace files
