// Every change the lesson editor makes on disk goes through here: a file is written under a
// temporary name and renamed over the old one, folders are swapped in one step. Each change is
// one step; a test can stop the editor before a chosen step, as a power cut would.
#pragma once

#include "platform/ioerror.h"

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

    // Writes `bytes` to a temporary file beside `path`, flushes it and renames it over `path`.
    void writeFile(const QString &path, const QByteArray &bytes);
    void copyFile(const QString &from, const QString &to);
    void rename(const QString &from, const QString &to);
    void removeFile(const QString &path);
    void makeFolder(const QString &path);
    // Removes a folder of the editor's own (a staging folder) with everything in it.
    void removeFolderTree(const QString &path);
    // Moves a file or folder to the desktop's trash; where there is none, it is deleted.
    void moveToTrash(const QString &path);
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
