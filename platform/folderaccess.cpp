#include "platform/folderaccess.h"

#include "platform/files.h"

#include <sys/stat.h>

namespace folderaccess {

namespace {
bool modeOf(const QString &path, mode_t &mode)
{
    struct stat st;
    if (::stat(files::nativePath(path).constData(), &st) != 0)
        return false;
    mode = st.st_mode;
    return true;
}
} // namespace

// A failure to change the mode is left alone: the file is there and the owner can use it; on a
// share that keeps no modes (SMB) the mount decides anyway.
void shareLikeFolder(int fd, const QString &folder)
{
    constexpr mode_t shared = S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH;
    mode_t dir = 0;
    struct stat file;
    if (!modeOf(folder, dir) || ::fstat(fd, &file) != 0)
        return;
    const mode_t now = file.st_mode & 07777;
    const mode_t wanted = (now & ~shared) | (dir & shared);
    if (wanted != now)
        [[maybe_unused]] const int ignored = ::fchmod(fd, wanted);
}

namespace {
mode_t readableMode(mode_t made, mode_t dir)
{
    mode_t add = dir & (S_IRGRP | S_IROTH);
    if (S_ISDIR(made))
        add |= dir & (S_IXGRP | S_IXOTH);
    return (made & 07777) | add;
}
} // namespace

void readableLikeFolder(int fd, const QString &folder)
{
    mode_t dir = 0;
    struct stat made;
    if (!modeOf(folder, dir) || ::fstat(fd, &made) != 0)
        return;
    if (readableMode(made.st_mode, dir) != (made.st_mode & 07777))
        [[maybe_unused]] const int ignored = ::fchmod(fd, readableMode(made.st_mode, dir));
}

} // namespace folderaccess
