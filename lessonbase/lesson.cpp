/*
 * Builds the paths of a base folder's menu and lessons, reads their text files, and shortens
 * folder paths for display. Tasks are counted by probing numbers upward to the first gap, and just
 * those files are then read into the caller's table. No lesson data is kept between calls, so each
 * one looks at the disk again.
 */
#include "lessonbase/lesson.h"

#include "platform/displaytext.h"
#include "platform/files.h"
#include "platform/ioerror.h"
#include "platform/textfile.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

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

QStringList readBoundedLines(const QString &path)
{
    const textfile::Head head = textfile::readHead(path, largestTextFile);
    // Checked before splitting, so a file beyond the bound gives an error and not its first part
    // passed off as the whole.
    if (!head.whole())
        throw AppError(QStringLiteral("Файл %1 слишком велик (%2): в нём должно быть несколько строк.")
                           .arg(QFileInfo(files::findFile(path)).fileName(), displaytext::byteSize(head.size)));
    return textfile::splitLines(head.bytes);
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

int taskNumber(const QString &fileName, QString *extension)
{
    // Nine digits at most, so the number always fits an int.
    static const QRegularExpression numbered(QStringLiteral("^([1-9][0-9]{0,8})(\\.(txt|wav|bmp))$"),
                                             QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = numbered.match(fileName);
    // On a mismatch `extension` keeps its old value, so test the returned number first; 0 is free
    // to mean "no task" because the pattern demands a leading 1 to 9.
    if (!match.hasMatch())
        return 0;
    if (extension)
        *extension = match.captured(2).toLower();
    return match.captured(1).toInt();
}

int countTasks(const QString &lessonDir)
{
    int count = 0;
    // With 1, 2 and 4 present the count is 2. The bound is tested first, which also keeps
    // loadTasks() inside the table.
    while (count < maxTasks && files::fileExists(taskFile(lessonDir, count + 1, QStringLiteral(".txt"))))
        ++count;
    return count;
}

int loadTasks(const QString &lessonDir, TaskTable &table)
{
    const int count = countTasks(lessonDir);
    for (int n = 1; n <= count; ++n) {
        const QStringList lines = textfile::readLines(taskFile(lessonDir, n, QStringLiteral(".txt")));
        if (!lines.isEmpty())
            table[n] = lines.last();
    }
    return count;
}

QString taskText(const TaskTable &table, int task)
{
    if (task < 1 || task > maxTasks)
        return {};
    return table[task];
}

// Candidates run from longest to shortest and the first that fits wins: "/home/base/L" is tried
// whole, then as "/.../base/L", "/.../L", ".../L" and finally "L".
QString shortenPath(const QString &path, const std::function<bool(const QString &)> &fits)
{
    const QString native = QDir::toNativeSeparators(path);
    if (fits(native))
        return native;

    const QChar sep = QDir::separator();
    QStringList parts = native.split(sep);
    // The root: "C:" on Windows, the empty text before the leading "/" elsewhere.
    const QString root = parts.takeFirst();
    // A trailing separator leaves an empty last part, which would otherwise be taken for the
    // folder name.
    while (parts.size() > 1 && parts.last().isEmpty())
        parts.removeLast();
    // A path without a separator is all root, so it is returned whole even though it did not fit.
    if (parts.isEmpty())
        return native;
    const QString last = parts.takeLast();
    const QString dots = QStringLiteral("...");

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
    // Returned without asking fits(), so the caller must cope with a name that is still too long.
    return last;
}

} // namespace lesson
