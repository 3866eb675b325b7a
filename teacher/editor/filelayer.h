// Every change the lesson editor makes on disk goes through here: a file is written whole to a
// fresh temporary name and renamed over the old one only once it is on the disk, folders are
// swapped in one step, and no link a pupil left in the base folder is ever followed to write,
// move or delete. Each change is one step; a test can stop the editor before a chosen step, as
// a power cut would.
#pragma once

#include "platform/ioerror.h"
#include "platform/trash.h"

#include <QByteArray>
#include <QString>

namespace edit {

// Thrown when a test's step limit is reached: the work stops where it stands.
class Interrupted : public AppError
{
public:
    Interrupted();
};

class FileLayer
{
public:
    // The layer every editor uses unless told otherwise.
    static FileLayer &standard();

    // Steps allowed from now on before Interrupted is thrown; a negative number means no limit.
    void setStepLimit(int steps) { m_limit = steps; }
    int stepsTaken() const { return m_taken; }
    void resetSteps() { m_taken = 0; }

    // Replaces `path` with `bytes` (files::writeWholeFile): on any failure the old file stays as
    // it was, and the FileError says why in the teacher's words.
    void writeFile(const QString &path, const QByteArray &bytes);
    // Writes the bytes of the regular file `from` (not a link) to `to` as writeFile does.
    void copyFile(const QString &from, const QString &to);
    // Renames `from` (a link: the link itself); never replaces anything at `to`.
    void rename(const QString &from, const QString &to);
    // Removes the file or link itself.
    void removeFile(const QString &path);
    // Makes the folder `path` (its parent must be there); one already there will do.
    void makeFolder(const QString &path);
    // Removes a folder of the editor's own (a staging folder) with everything in it; links in it
    // are removed as links, never entered.
    void removeFolderTree(const QString &path);
    // A new scratch folder beside `path`, ".<name>.velgo-new-XXXXXX", made exclusively, with the
    // access `path` has: what the quiz reads after a swap is readable as before.
    QString makeScratchFolder(const QString &beside);
    static QString scratchTag() { return QStringLiteral("velgo-new"); }
    // Gives `to` (new) what `from` holds without following links: hard links where the file
    // system has them, else copies (files::duplicateTree).
    void carry(const QString &from, const QString &to);
    // Moves a file or folder (a link: the link itself) to the desktop's trash, else to the
    // program's own folder "removed" in its data folder; never deletes it. Returns where it went.
    files::Trashed trashEntry(const QString &path);
    // The folder trashEntry uses where no trash takes an entry.
    static QString removedFolder();
    // Swaps two folders in one step where the file system can, else by three renames through
    // `parkedName(b)`. Tests can turn the one-step swap off to walk the other way.
    void exchangeFolders(const QString &a, const QString &b);
    void setOneStepSwap(bool allowed) { m_oneStepSwap = allowed; }
    static QString parkedName(const QString &b) { return b + QStringLiteral(".old"); }

private:
    void step();
    int m_limit = -1;
    bool m_oneStepSwap = true;
    int m_taken = 0;
};

} // namespace edit
