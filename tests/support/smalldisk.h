// A small disk of a test's own that really fills up: a tmpfs mounted on a new folder (only
// root may mount; elsewhere a test skips with the reason), removed again at the end.
#pragma once

#include <QString>
#include <QTemporaryDir>

class SmallDisk
{
public:
    SmallDisk() = default;
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;
    ~SmallDisk();

    // Mounts a tmpfs of `bytes`; false, with the reason in why(), when it cannot be done here.
    bool mount(qint64 bytes);
    // Mounts it read-only instead (after mount), so that every write fails with EROFS.
    bool makeReadOnly();
    const QString &path() const { return m_path; }
    const QString &why() const { return m_why; }
    // Writes "filler" on the disk until the disk says it is full, down to the last byte it takes.
    void fill();
    // Frees the filler again.
    void unfill();

private:
    QTemporaryDir m_holder;
    QString m_path;
    QString m_why;
    bool m_mounted = false;
};

// QSKIP unless `disk` could be mounted with `bytes`.
#define MOUNT_SMALL_DISK(disk, bytes)                                                                                    \
    do {                                                                                                               \
        if (!(disk).mount(bytes))                                                                                      \
            QSKIP(qPrintable((disk).why()));                                                                           \
    } while (false)
