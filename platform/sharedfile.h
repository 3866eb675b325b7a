// A file opened for writing under the share rule the programs keep: one writer at a time holds an
// exclusive lock, readers take none and are never refused. Used for appending to shared files.
#pragma once

#include <QByteArray>
#include <QString>

class SharedFile
{
public:
    // Opens `path` for reading and writing (neither appending nor truncating) and takes the write
    // lock at once; another writer already holding it gives InOutError 32 without waiting. With
    // `create`, a missing file is made (if someone else makes it first, theirs is opened).
    static SharedFile openForWriting(const QString &path, bool create);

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
