/*
 * Lists and reads what lies in one folder through a descriptor opened once, in the constructor.
 * Both operations look names up from that descriptor, so they stay with the same folder even when
 * its path is renamed or replaced meanwhile.
 */
#include "platform/regularfiles.h"

#include "platform/files.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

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
} // namespace

RegularFiles::RegularFiles(const QString &folder) : m_folder(folder), m_fd(fd::openRealFolder(folder)) {}

QList<RegularFiles::Entry> RegularFiles::entries() const
{
    QList<Entry> out;
    for (const QByteArray &name : fd::names(m_fd.get(), m_folder)) {
        struct stat st;
        // Looks at the entry itself, so a link is reported as Link whatever it points to.
        if (::fstatat(m_fd.get(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue; // gone since the listing
        out.append({fromNativePath(name), kindOf(st.st_mode), qint64(st.st_size), qint64(st.st_mtim.tv_sec)});
    }
    // Compares the bytes on disk; QString's own order goes by UTF-16 units and can differ.
    std::sort(out.begin(), out.end(), [](const Entry &a, const Entry &b) { return nativePath(a.name) < nativePath(b.name); });
    return out;
}

std::optional<QByteArray> RegularFiles::read(const QString &name, qint64 maxBytes) const
{
    // Built before the open, so that it cannot disturb errno between a failure and the checks
    // below.
    const QString path = fd::childPath(m_folder, name);
    const UnixFd file = fd::openRegular(m_fd.get(), nativePath(name));
    if (!file.valid()) {
        // ENXIO: a socket; the rest: a link, no file, or gone.
        if (errno == ELOOP || errno == EISDIR || errno == ENXIO || errno == ENOENT)
            return std::nullopt;
        throw FileError(errno, path);
    }
    return fd::readAll(file.get(), maxBytes, path);
}

} // namespace files
