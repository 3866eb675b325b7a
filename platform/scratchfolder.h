// A folder of the program's own for work in progress inside a folder others may write into (a
// lesson being unpacked into the base folder): made under a fresh name nobody had, only its
// owner let in, and held by handle from then on, so that what is written into it or removed
// from it is found through the handle, never through a symbolic link put in its place. Built on
// descriptors.h; its failures are FileError.
#pragma once

#include "platform/descriptors.h"

#include <QByteArray>
#include <QString>

namespace files {

class ScratchFolder
{
public:
    // Makes "<prefix>XXXXXX" inside `parent` (`prefix` starting with a dot keeps it hidden from
    // the quiz's lists; fd::makeFreshFolder). Throws FileError naming the folder when it cannot.
    ScratchFolder(const QString &parent, const QString &prefix);
    // Removes the folder with what was written into it, unless it was moved into place.
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder &) = delete;
    ScratchFolder &operator=(const ScratchFolder &) = delete;

    const QString &parent() const { return m_parent; }
    const QString &name() const { return m_name; }
    QString path() const;

    // A file made new inside the folder (never over one there, never through a link), written
    // in pieces and then finished; removed again when dropped unfinished.
    using NewFile = files::NewFile;
    // For the owner; the group and others may read it where the parent folder lets them read
    // (the pupils' accounts read lessons the teacher's account made).
    NewFile createFile(const QString &fileName);
    // Removes one file made here (a file left half-written by a failure).
    void removeFile(const QString &fileName);

    // Moves the folder to `newName` in its parent, never over anything already there, after
    // opening it to the group and others as the parent folder is open to them; checks that
    // what now stands under `newName` is this folder. From then on it is no longer removed.
    void moveInto(const QString &newName);
    // Takes the folder back from `newName` to its scratch name (the step after moveInto failed).
    void moveBack(const QString &newName);

    // Removes the folder and everything in it (fd::removeContents: a link found in it is
    // removed, never followed); only the folder this handle holds goes from the parent.
    void remove();

private:
    bool stillHere(const QByteArray &name) const;

    QString m_parent;
    QString m_name;
    UnixFd m_parentFd;
    UnixFd m_fd;
    bool m_kept = false;
    bool m_removed = false;
};

} // namespace files
