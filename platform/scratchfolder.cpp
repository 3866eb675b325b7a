/*
 * Makes a freshly named folder and holds both it and its parent open, so that creating, unlinking
 * and renaming go through those two descriptors. Files are put in first; moveInto then gives the
 * folder its final name, and moveBack undoes that if a later step fails. m_kept and m_removed tell
 * the destructor whether there is still a folder to clear away.
 */
#include "platform/scratchfolder.h"

#include "platform/files.h"
#include "platform/folderaccess.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

ScratchFolder::ScratchFolder(const QString &parent, const QString &prefix)
    : m_parent(parent), m_parentFd(fd::openFolder(parent))
{
    fd::FreshFolder made = fd::makeFreshFolder(m_parentFd.get(), nativePath(prefix), parent);
    m_name = fromNativePath(made.name);
    m_fd = std::move(made.fd);
}

ScratchFolder::~ScratchFolder()
{
    if (m_kept || m_removed)
        return;
    try {
        remove();
    } catch (const AppError &) {
        // Nothing to tell from here; what could not go stays under its hidden name.
    }
}

QString ScratchFolder::path() const
{
    return fd::childPath(m_parent, m_name);
}

// Compares the entry now under `name` with the folder held open, because a name in the parent can
// come to mean something else. A link is not followed, so it fails the S_ISDIR test.
bool ScratchFolder::stillHere(const QByteArray &name) const
{
    struct stat there, own;
    return ::fstatat(m_parentFd.get(), name.constData(), &there, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(m_fd.get(), &own) == 0
           && S_ISDIR(there.st_mode) && fd::sameEntry(there, own);
}

ScratchFolder::NewFile ScratchFolder::createFile(const QString &fileName)
{
    NewFile file(m_fd.get(), nativePath(fileName), fd::childPath(path(), fileName));
    folderaccess::readableLikeFolder(file.fd(), m_parent);
    return file;
}

void ScratchFolder::removeFile(const QString &fileName)
{
    // A file already gone counts as removed, so a cleanup may call this twice.
    if (::unlinkat(m_fd.get(), nativePath(fileName).constData(), 0) != 0 && errno != ENOENT)
        throw FileError(errno, fd::childPath(path(), fileName));
}

void ScratchFolder::moveInto(const QString &newName)
{
    const QByteArray from = nativePath(m_name);
    const QByteArray to = nativePath(newName);
    const QString target = fd::childPath(m_parent, newName);
    folderaccess::readableLikeFolder(m_fd.get(), m_parent);
    if (!fd::syncFolder(m_fd.get()))
        throw FileError(errno, path());
    if (!stillHere(from))
        throw FileError(ENOENT, path());
    if (!fd::renameNoReplace(m_parentFd.get(), from, m_parentFd.get(), to))
        throw FileError(errno, target);
    if (!stillHere(to)) {
        // Something else was moved in our folder's place just before: it goes back where it was.
        ::renameat(m_parentFd.get(), to.constData(), m_parentFd.get(), from.constData());
        throw FileError(EEXIST, target);
    }
    if (!fd::syncFolder(m_parentFd.get())) {
        // Saved first, because the rename back may overwrite errno.
        const int err = errno;
        ::renameat(m_parentFd.get(), to.constData(), m_parentFd.get(), from.constData());
        throw FileError(err, m_parent);
    }
    // Set only after the last step that can throw, so a failed move leaves the destructor still in
    // charge of the folder.
    m_kept = true;
}

void ScratchFolder::moveBack(const QString &newName)
{
    const QByteArray from = nativePath(newName);
    const QString shown = fd::childPath(m_parent, newName);
    if (!stillHere(from))
        throw FileError(ENOENT, shown);
    if (!fd::renameNoReplace(m_parentFd.get(), from, m_parentFd.get(), nativePath(m_name)))
        throw FileError(errno, shown);
    fd::syncFolder(m_parentFd.get());
    // From here the destructor removes the folder again.
    m_kept = false;
}

void ScratchFolder::remove()
{
    if (m_removed)
        return;
    // Emptied first, since AT_REMOVEDIR takes only an empty folder.
    fd::removeContents(m_fd.get(), path());
    const QByteArray name = nativePath(m_name);
    // Only the folder this handle holds goes; whatever another account put under its name stays.
    if (stillHere(name) && ::unlinkat(m_parentFd.get(), name.constData(), AT_REMOVEDIR) != 0)
        throw FileError(errno, path());
    m_removed = true;
}

} // namespace files
