#include "teacher/editor/filelayer.h"

#include "platform/folderexchange.h"
#include "platform/notfollowing.h"
#include "platform/safefile.h"

#include <QDir>
#include <QStandardPaths>

namespace edit {

namespace {
// A lesson's sound or picture is a few megabytes; more is no file the editor made.
constexpr qint64 copyLimit = qint64(512) << 20;
} // namespace

Interrupted::Interrupted() : AppError(QStringLiteral("Работа прервана")) {}

FileLayer &FileLayer::standard()
{
    static FileLayer layer;
    return layer;
}

void FileLayer::step()
{
    if (m_limit == 0)
        throw Interrupted();
    if (m_limit > 0)
        --m_limit;
    ++m_taken;
}

void FileLayer::writeFile(const QString &path, const QByteArray &bytes)
{
    step();
    files::writeWholeFile(path, bytes);
}

void FileLayer::copyFile(const QString &from, const QString &to)
{
    step();
    files::writeWholeFile(to, files::readWholeFile(from, copyLimit));
}

void FileLayer::rename(const QString &from, const QString &to)
{
    step();
    files::renameNoReplace(from, to);
}

void FileLayer::removeFile(const QString &path)
{
    step();
    files::removeFile(path);
}

void FileLayer::makeFolder(const QString &path)
{
    step();
    files::makeFolder(path);
}

void FileLayer::removeFolderTree(const QString &path)
{
    step();
    files::removeTree(path);
}

QString FileLayer::makeScratchFolder(const QString &beside)
{
    step();
    return files::makeScratchFolder(beside, scratchTag());
}

void FileLayer::carry(const QString &from, const QString &to)
{
    step();
    files::duplicateTree(from, to);
}

QString FileLayer::removedFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(QStringLiteral("removed"));
}

files::Trashed FileLayer::trashEntry(const QString &path)
{
    step();
    return files::trashEntry(path, files::homeTrash(), removedFolder());
}

void FileLayer::exchangeFolders(const QString &a, const QString &b)
{
    step();
    if (m_oneStepSwap && files::exchangeFolders(a, b))
        return;
    // Without a one-step swap (network drives, other systems) there is a moment with `a` parked:
    // a quiz loading the lesson just then finds no folder, and an interruption just then leaves
    // it parked until LessonTasks::recover puts it back. `b` is a fresh scratch name, so the
    // parked name is fresh too, and none of the renames replaces anything.
    const QString parked = parkedName(b);
    files::renameNoReplace(a, parked);
    files::renameNoReplace(b, a);
    files::renameNoReplace(parked, b);
}

} // namespace edit
