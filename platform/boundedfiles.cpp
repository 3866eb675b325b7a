/*
 * Looks at folders and paths through their directory entries and stat data. listFolder first
 * gathers bare names, giving up past the limit, and only then sorts and examines them, so an
 * oversized folder costs no stat calls. pathState answers for one path.
 */
#include "platform/boundedfiles.h"

#include "platform/files.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

FolderListing listFolder(const QString &path, int limit)
{
    FolderListing listing;
    DIR *dir = ::opendir(nativePath(fromLessonPath(path)).constData());
    if (!dir) {
        listing.error = errno;
        return listing;
    }
    QList<QByteArray> names;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        // Tested before the append: with a limit of 3, three names are complete and a fourth ends
        // the listing.
        if (names.size() >= limit) {
            listing.complete = false;
            ::closedir(dir);
            return listing;
        }
        names.append(name);
    }
    std::sort(names.begin(), names.end());
    const int fd = ::dirfd(dir);
    for (const QByteArray &name : std::as_const(names)) {
        struct stat st;
        // Follows links; a dangling one stays in the list with both flags false.
        const bool known = ::fstatat(fd, name.constData(), &st, 0) == 0;
        FolderEntry entry;
        entry.name = fromNativePath(name);
        entry.readable = readablePath(entry.name);
        entry.file = known && S_ISREG(st.st_mode);
        entry.folder = known && S_ISDIR(st.st_mode);
        listing.entries.append(entry);
    }
    ::closedir(dir);
    return listing;
}

PathState pathState(const QString &path)
{
    const QByteArray native = nativePath(path);
    // constData would end at an embedded zero byte and name another path.
    if (native.isEmpty() || native.contains('\0'))
        return PathState::Missing;
    struct stat st;
    if (::stat(native.constData(), &st) != 0)
        return errno == EACCES ? PathState::Unreadable : PathState::Missing;
    if (!S_ISREG(st.st_mode))
        return PathState::NotAFile;
    return ::access(native.constData(), R_OK) == 0 ? PathState::Readable : PathState::Unreadable;
}

} // namespace files
