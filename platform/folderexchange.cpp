#include "platform/folderexchange.h"

#include "platform/fileerror.h"
#include "platform/files.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>

namespace files {

bool exchangeFolders(const QString &a, const QString &b)
{
#if defined(__linux__) && defined(RENAME_EXCHANGE)
    if (::renameat2(AT_FDCWD, nativePath(a).constData(), AT_FDCWD, nativePath(b).constData(),
                    RENAME_EXCHANGE)
        == 0)
        return true;
    // Network and older file systems do not know the exchange; the caller falls back to two renames.
    if (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP)
        return false;
    throw FileError(errno, a);
#else
    Q_UNUSED(a);
    Q_UNUSED(b);
    return false;
#endif
}

} // namespace files
