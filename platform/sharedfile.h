// A file opened for writing under the share rule the programs keep: one writer at a time holds an
// exclusive lock, readers take none and are never refused. Used for appending to shared files.
#pragma once

#include <QByteArray>
#include <QString>

class SharedFile
{
public:
    // How long a writer waits for another writer's lock by default: enough for a classroom of
    // pupils finishing together, short enough that a stuck lock is reported.
    static constexpr int defaultLockWaitMs = 5000;

    // Opens `path` for reading and writing (neither appending nor truncating) and takes the write
    // lock, trying again for up to `lockWaitMs` while another writer holds it; after that it gives
    // InOutError 32. With `create`, a missing file is made (if someone else makes it first, theirs
    // is opened).
    static SharedFile openForWriting(const QString &path, bool create, int lockWaitMs = defaultLockWaitMs);

    SharedFile(SharedFile &&other) noexcept;
    SharedFile &operator=(SharedFile &&other) = delete;
    SharedFile(const SharedFile &) = delete;
    SharedFile &operator=(const SharedFile &) = delete;
    ~SharedFile(); // closing also gives the lock back

    qint64 size() const;
    // The last `n` bytes, or all of them when the file is shorter.
    QByteArray readTail(qint64 n) const;
    void truncate(qint64 size);
    // Writes `bytes` after the current end and flushes them to the disk. On any failure the file
    // is cut back to its old size, so no part of `bytes` stays, and the error is thrown.
    void appendAll(const QByteArray &bytes);

private:
    explicit SharedFile(int fd) : m_fd(fd) {}
    int m_fd = -1;
};

// Adds one line (`line` must end in CR LF) at the end of the shared text file `path`, made if
// missing, holding the write lock throughout. A Ctrl-Z among the file's last `ctrlZSearch` bytes
// ends the file first (what follows it is junk a reader never sees), and when what is left does
// not end with a line end, CR LF goes first so the new line stands on its own. Throws
// InOutError; then the file holds what it held before (less any Ctrl-Z junk), never part of the
// line. Only the end of the file is read, so the cost does not grow with the file.
inline constexpr qint64 ctrlZSearch = 128;
void appendSharedLine(const QString &path, bool create, const QByteArray &line,
                      int lockWaitMs = SharedFile::defaultLockWaitMs);
