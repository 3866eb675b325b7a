#include "platform/folderaccess.h"

#include "platform/files.h"

#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

int openFile(const QByteArray &name, int flags)
{
    int fd;
    do {
        fd = ::open(name.constData(), flags | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    return fd;
}
} // namespace

// The file is made under a fresh name of its own beside its real one, given the folder's access,
// and only then linked under its real name: a link never replaces a name, so exactly one maker's
// link succeeds.
int createOrOpen(const QString &path, int flags)
{
    const QString folder = QFileInfo(path).path();
    const QByteArray name = files::nativePath(path);
    const qsizetype slash = name.lastIndexOf('/');
    QByteArray scratch = name.left(slash + 1) + '.' + name.mid(slash + 1) + ".XXXXXX";
    const int fd = ::mkostemp(scratch.data(), O_CLOEXEC);
    if (fd < 0)
        return -1;
    shareLikeFolder(fd, folder);
    int linked;
    do {
        linked = ::link(scratch.constData(), name.constData());
    } while (linked != 0 && errno == EINTR);
    const int err = errno;
    // Over NFS a link that was made may be reported as failed (its answer lost, the request sent
    // again and refused): the scratch file's second name tells.
    struct stat st;
    const bool ours = linked == 0 || (::fstat(fd, &st) == 0 && st.st_nlink == 2);
    ::unlink(scratch.constData());
    if (ours)
        return fd;
    ::close(fd);
    if (err == EEXIST)
        return openFile(name, flags);
    if (err != EPERM && err != EOPNOTSUPP && err != ENOSYS && err != EMLINK) {
        errno = err;
        return -1;
    }
    // A file system without hard links (FAT, some network shares) keeps no modes either: its
    // mount gives every file the same access, so the file may be made under its name at once.
    const int made = openFile(name, O_RDWR | O_CREAT | O_EXCL);
    if (made >= 0)
        shareLikeFolder(made, folder);
    else if (errno == EEXIST)
        return openFile(name, flags);
    return made;
}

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
