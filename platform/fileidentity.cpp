#include "platform/fileidentity.h"

#include "platform/files.h"

#include <sys/stat.h>

namespace {

FileIdentity fromStat(const struct stat &st)
{
    FileIdentity id;
    id.exists = true;
    id.device = quint64(st.st_dev);
    id.inode = quint64(st.st_ino);
    id.size = qint64(st.st_size);
    id.modifiedS = qint64(st.st_mtim.tv_sec);
    id.modifiedNs = qint64(st.st_mtim.tv_nsec);
    return id;
}

} // namespace

FileIdentity FileIdentity::of(const QString &path)
{
    struct stat st;
    if (path.isEmpty() || ::stat(files::nativePath(path).constData(), &st) != 0)
        return {};
    return fromStat(st);
}

FileIdentity FileIdentity::ofOpen(int fd)
{
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0)
        return {};
    return fromStat(st);
}
