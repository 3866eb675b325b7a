#include "teacher/editor/filelayer.h"

#include "platform/folderaccess.h"
#include "platform/folderexchange.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace edit {

namespace {
[[noreturn]] void fail(const QString &what, const QString &path)
{
    throw AppError(QStringLiteral("%1: %2").arg(what, QDir::toNativeSeparators(path)));
}

// Whoever may read the base folder may read the lessons made in it: pupils' accounts are not
// the teacher's.
void readableInFolder(const QString &path)
{
    folderaccess::readableLikeFolder(path, QFileInfo(path).path());
}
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
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        fail(QStringLiteral("Не удалось записать файл"), path);
    readableInFolder(path);
}

void FileLayer::copyFile(const QString &from, const QString &to)
{
    step();
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        fail(QStringLiteral("Не удалось прочитать файл"), from);
    const QByteArray bytes = source.readAll();
    QDir().mkpath(QFileInfo(to).path());
    QSaveFile file(to);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        fail(QStringLiteral("Не удалось записать файл"), to);
    readableInFolder(to);
}

void FileLayer::rename(const QString &from, const QString &to)
{
    step();
    if (!QDir().rename(from, to))
        fail(QStringLiteral("Не удалось переименовать"), from);
}

void FileLayer::removeFile(const QString &path)
{
    step();
    if (QFileInfo::exists(path) && !QFile::remove(path))
        fail(QStringLiteral("Не удалось удалить файл"), path);
}

void FileLayer::makeFolder(const QString &path)
{
    step();
    if (!QDir().mkpath(path))
        fail(QStringLiteral("Не удалось создать папку"), path);
    readableInFolder(path);
}

void FileLayer::removeFolderTree(const QString &path)
{
    step();
    if (QFileInfo::exists(path) && !QDir(path).removeRecursively())
        fail(QStringLiteral("Не удалось удалить папку"), path);
}

void FileLayer::moveToTrash(const QString &path)
{
    step();
    if (QFile::moveToTrash(path))
        return;
    // No trash on this desktop (a bare system, a network drive): the folder is deleted instead.
    const QFileInfo info(path);
    const bool gone = info.isDir() ? QDir(path).removeRecursively() : QFile::remove(path);
    if (!gone)
        fail(QStringLiteral("Не удалось удалить"), path);
}

void FileLayer::exchangeFolders(const QString &a, const QString &b)
{
    step();
    if (m_oneStepSwap && files::exchangeFolders(a, b))
        return;
    // Without a one-step swap (network drives, other systems) there is a moment with `a` parked:
    // a quiz loading the lesson just then finds no folder, and an interruption just then leaves
    // it parked until LessonTasks::recover puts it back.
    const QString parked = parkedName(b);
    if (!QDir().rename(a, parked))
        fail(QStringLiteral("Не удалось переименовать"), a);
    if (!QDir().rename(b, a))
        fail(QStringLiteral("Не удалось переименовать"), b);
    if (!QDir().rename(parked, b))
        fail(QStringLiteral("Не удалось переименовать"), parked);
}

} // namespace edit
