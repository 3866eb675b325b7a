/*
 * Mounts a tmpfs on a subfolder of a temporary folder and drives it to its limits. A successful
 * mount() comes first: it sets the path the other calls work on and the flag that makes the
 * destructor unmount. mount() and makeReadOnly() return false and keep a reason, while fill() ends
 * the program if it cannot open its file.
 */
#include "smalldisk.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

SmallDisk::~SmallDisk()
{
    // Runs before m_holder is destroyed, so the temporary folder is deleted with nothing mounted
    // in it.
    if (m_mounted)
        ::umount2(QFile::encodeName(m_path).constData(), MNT_DETACH);
}

bool SmallDisk::mount(qint64 bytes)
{
    if (::geteuid() != 0) {
        m_why = QStringLiteral("a full disk needs a tmpfs of the test's own, and only root may mount one");
        return false;
    }
    m_path = m_holder.filePath(QStringLiteral("disk"));
    QDir().mkpath(m_path);
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=1777";
    if (::mount("tmpfs", QFile::encodeName(m_path).constData(), "tmpfs", 0, options.constData()) != 0) {
        m_why = QStringLiteral("mount -t tmpfs failed: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    m_mounted = true;
    return true;
}

bool SmallDisk::makeReadOnly()
{
    if (::mount(nullptr, QFile::encodeName(m_path).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
        m_why = QStringLiteral("remounting read-only failed: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    return true;
}

void SmallDisk::fill()
{
    const int fd = ::open(QFile::encodeName(QDir(m_path).filePath(QStringLiteral("filler"))).constData(),
                          O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        qFatal("cannot make the filler: %s", std::strerror(errno));
    static const QByteArray block(1 << 16, 'x');
    // Block sizes go 65536, 4096, 256, 16, 1; each repeats until a write falls short, so smaller
    // ones fill the remainder.
    for (qsizetype size = block.size(); size >= 1; size /= 16) {
        while (::write(fd, block.constData(), size_t(size)) == size) {
        }
    }
    ::fsync(fd);
    ::close(fd);
}

void SmallDisk::unfill()
{
    QFile::remove(QDir(m_path).filePath(QStringLiteral("filler")));
}
