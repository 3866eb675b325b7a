// Programs that use something shared (a lesson) say so in a lock file beside it, and a program
// that must change it finds out whether any of them are there and keeps newcomers out while it
// works. A program present holds a read lock on one byte of the thing's range of the file; the
// changer holds a write lock over the whole range. These are the kernel's byte-range locks of one
// open file description, which Linux's NFS and SMB clients pass on to the server, so programs on
// other machines sharing the folder see them too; they end with the program however it ends (the
// server ends a vanished machine's). The file itself stays empty.
#pragma once

#include <QString>

namespace presence {

// Bytes [start, start + seats) of the lock file. Each program present sits on a byte of its own
// while there is one free, so the number of them can be told.
struct Range
{
    qint64 start = 0;
    int seats = 64;
};

// Who is in a range, as a program that is not in it sees it.
struct Occupancy
{
    int present = 0;      // programs announced (programs sharing a seat count once)
    bool claimed = false; // a changer holds the range
};

// One program's presence in a range; ends when destroyed.
class Announcement
{
public:
    Announcement() = default;
    Announcement(Announcement &&other) noexcept;
    Announcement &operator=(Announcement &&other) noexcept;
    Announcement(const Announcement &) = delete;
    Announcement &operator=(const Announcement &) = delete;
    ~Announcement();

    bool held() const { return m_fd >= 0; }

private:
    friend Announcement announce(const QString &path, Range range, int waitMs);
    explicit Announcement(int fd) : m_fd(fd) {}
    int m_fd = -1;
};

// Announces presence in `range` of the lock file `path`, made when missing where its folder lets
// this account make it. While a changer holds the range it waits, up to `waitMs`. Empty when the
// file cannot be opened or made, its file system keeps no locks, or the wait ran out: the program
// then goes on unannounced, as one that knows nothing of announcements.
Announcement announce(const QString &path, Range range, int waitMs);

// A changer's hold on a range; the range is free again when it is destroyed.
class Claim
{
public:
    Claim() = default;
    Claim(Claim &&other) noexcept;
    Claim &operator=(Claim &&other) noexcept;
    Claim(const Claim &) = delete;
    Claim &operator=(const Claim &) = delete;
    ~Claim();

    // Nobody was present: the change may go ahead. Newcomers are kept out while `held()`; a file
    // this account may not write can only be looked at, not held.
    bool free() const { return m_others.present == 0 && !m_others.claimed; }
    bool held() const { return m_fd >= 0; }
    // Who was there when it was not free.
    const Occupancy &others() const { return m_others; }

private:
    friend Claim claim(const QString &path, Range range, bool make);
    int m_fd = -1;
    Occupancy m_others;
};

// Claims `range` of the lock file `path` (made when missing if `make`): held when nobody is
// present, else not held, with who is there. A file that is not there or cannot be opened shows
// nobody: the claim is then free but not held.
Claim claim(const QString &path, Range range, bool make = true);

// Whether any program holds any lock anywhere in the file `path` (false when there is none).
bool anyonePresent(const QString &path);

} // namespace presence
