/*
 * Builds the paths of a lesson base and reads its texts: a menu in the base folder, whose lines
 * are joined to it as lesson folders, and numbered task files in each lesson folder. loadTasks
 * fills a table that the caller owns, and taskText reads it by the same numbers, counted from 1.
 * Apart from these, shortenPath cuts a path down until the caller's test accepts it.
 */
#include "quiz/lesson.h"

#include "platform/files.h"
#include "platform/textfile.h"

#include <QDir>

namespace lesson {

QString menuPath(const QString &baseDir)
{
    return files::joinPath(baseDir, QStringLiteral("menu.txt"));
}

bool hasMenu(const QString &baseDir)
{
    return files::fileExists(menuPath(baseDir));
}

QStringList readMenu(const QString &baseDir)
{
    return textfile::readLines(menuPath(baseDir));
}

QString lessonFolder(const QString &baseDir, const QString &menuLine)
{
    return files::joinPath(baseDir, menuLine);
}

QString taskFile(const QString &lessonDir, int task, const QString &extension)
{
    return taskFile(lessonDir, QString::number(task), extension);
}

QString taskFile(const QString &lessonDir, const QString &task, const QString &extension)
{
    return files::joinPath(lessonDir, task + extension);
}

int loadTasks(const QString &lessonDir, TaskTable &table)
{
    int count = 0;
    // The numbering must have no gaps: with 1.txt, 2.txt and 4.txt the loop stops at 3 and the
    // count is 2.
    for (int n = 1; n <= maxTasks; ++n) {
        const QString path = taskFile(lessonDir, n, QStringLiteral(".txt"));
        if (!files::fileExists(path))
            break;
        const QStringList lines = textfile::readLines(path);
        // Only the last line of a file is kept; an empty file still counts as a task.
        if (!lines.isEmpty())
            table[n] = lines.last();
        count = n;
    }
    return count;
}

QString taskText(const TaskTable &table, int task)
{
    if (task < 1 || task > maxTasks)
        return {};
    return table[task];
}

QString shortenPath(const QString &path, const std::function<bool(const QString &)> &fits)
{
    const QString native = QDir::toNativeSeparators(path);
    if (fits(native))
        return native;

    const QChar sep = QDir::separator();
    QStringList parts = native.split(sep);
    // The root: "C:" on Windows, the empty text before the leading "/" elsewhere.
    const QString root = parts.takeFirst();
    // A trailing separator leaves an empty part, which would otherwise be taken for the last
    // folder's name.
    while (parts.size() > 1 && parts.last().isEmpty())
        parts.removeLast();
    if (parts.isEmpty())
        return native;
    const QString last = parts.takeLast();
    const QString dots = QStringLiteral("...");

    // Folders nearest the root go first: C:\a\b\c is tried as C:\...\b\c, then as C:\...\c.
    for (qsizetype hidden = 1; hidden <= parts.size(); ++hidden) {
        const QStringList kept = parts.mid(hidden);
        const QString candidate = QStringList{root, dots}.join(sep) + sep
                                  + (kept.isEmpty() ? last : kept.join(sep) + sep + last);
        if (fits(candidate))
            return candidate;
    }
    const QString withoutRoot = dots + sep + last;
    if (fits(withoutRoot))
        return withoutRoot;
    // The bare last name is returned without asking whether it fits.
    return last;
}

} // namespace lesson
