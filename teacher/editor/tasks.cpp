#include "teacher/editor/tasks.h"

#include "teacher/editor/writable.h"

#include "lessonbase/lesson.h"
#include "platform/files.h"
#include "platform/textfile.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>

namespace edit {

namespace {
const QStringList taskExtensions = {QStringLiteral(".wav"), QStringLiteral(".bmp"), QStringLiteral(".txt")};
} // namespace

LessonTasks::LessonTasks(QString lessonDir, FileLayer &layer) : m_dir(std::move(lessonDir)), m_layer(layer) {}

int LessonTasks::count() const
{
    return lesson::countTasks(m_dir);
}

QStringList LessonTasks::lines(int task) const
{
    checkTask(task);
    return textfile::readLines(existing(task, QStringLiteral(".txt")));
}

QString LessonTasks::answer(int task) const
{
    const QStringList all = lines(task);
    return all.isEmpty() ? QString() : all.last();
}

QString LessonTasks::summary(int task) const
{
    QString mark = soundFile(task).isEmpty() ? QStringLiteral("  (нет звука)") : QString();
    if (pictureFile(task).isEmpty())
        mark += QStringLiteral("  (нет картинки)");
    return QStringLiteral("%1. %2%3").arg(task).arg(answer(task), mark);
}

QString LessonTasks::soundFile(int task) const
{
    return existing(task, QStringLiteral(".wav"));
}

QString LessonTasks::pictureFile(int task) const
{
    return existing(task, QStringLiteral(".bmp"));
}

QString LessonTasks::existing(int task, const QString &extension) const
{
    return files::findFile(lesson::taskFile(m_dir, task, extension));
}

QString LessonTasks::target(int task, const QString &extension) const
{
    // A file named "3.TXT" on another system is written over under its own name.
    const QString found = existing(task, extension);
    return found.isEmpty() ? lesson::taskFile(m_dir, task, extension) : found;
}

void LessonTasks::checkTask(int task) const
{
    if (task < 1 || task > count())
        throw AppError(QStringLiteral("Задания %1 в этом занятии нет.").arg(task));
}

QString LessonTasks::fullMessage()
{
    return QStringLiteral("В занятии уже %1 заданий: больше в таблице не помещается.").arg(lesson::maxTasks);
}

QStringList LessonTasks::normalise(const QStringList &lines)
{
    QStringList out = lines;
    while (!out.isEmpty() && out.last().trimmed().isEmpty())
        out.removeLast();
    if (out.isEmpty())
        throw AppError(QStringLiteral("Последняя строка задания — ответ, который ученик ищет в таблице; введите его."));
    for (const QString &line : std::as_const(out))
        requireWritable(line);
    return out;
}

void LessonTasks::writeOver(int task, const QString &extension, const QByteArray &bytes)
{
    m_layer.writeFile(target(task, extension), bytes);
}

static QByteArray encodeLines(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += textfile::encodeLine(line);
    return bytes;
}

int LessonTasks::addTask(const QStringList &lines, const QByteArray &wav, const QByteArray &bmp)
{
    const QStringList text = normalise(lines);
    const int task = count() + 1;
    if (task > lesson::maxTasks)
        throw AppError(fullMessage());
    // Files a deleted task may have left under this number would join the new one.
    const QByteArray parts[] = {wav, bmp};
    for (int i = 0; i < 2; ++i) {
        if (!parts[i].isEmpty())
            writeOver(task, taskExtensions.at(i), parts[i]);
        else if (!existing(task, taskExtensions.at(i)).isEmpty())
            m_layer.removeFile(existing(task, taskExtensions.at(i)));
    }
    writeOver(task, QStringLiteral(".txt"), encodeLines(text));
    return task;
}

void LessonTasks::setLines(int task, const QStringList &lines)
{
    checkTask(task);
    writeOver(task, QStringLiteral(".txt"), encodeLines(normalise(lines)));
}

void LessonTasks::setSound(int task, const QByteArray &wav)
{
    checkTask(task);
    writeOver(task, QStringLiteral(".wav"), wav);
}

void LessonTasks::setPicture(int task, const QByteArray &bmp)
{
    checkTask(task);
    writeOver(task, QStringLiteral(".bmp"), bmp);
}

void LessonTasks::moveTask(int from, int to)
{
    const int n = count();
    checkTask(from);
    checkTask(to);
    if (from == to)
        return;
    QList<int> order;
    for (int i = 1; i <= n; ++i)
        order.append(i);
    order.move(from - 1, to - 1);
    reorder(order);
}

void LessonTasks::removeTask(int task)
{
    const int n = count();
    checkTask(task);
    QList<int> order;
    for (int i = 1; i <= n; ++i) {
        if (i != task)
            order.append(i);
    }
    reorder(order);
}

QString LessonTasks::stagingFolder() const
{
    const QFileInfo info(m_dir);
    return info.dir().filePath(QStringLiteral(".%1.velgo-new").arg(info.fileName()));
}

bool LessonTasks::recover(const QString &lessonDir)
{
    const QString parked = FileLayer::parkedName(LessonTasks(lessonDir).stagingFolder());
    if (QFileInfo::exists(lessonDir) || !QFileInfo(parked).isDir())
        return false;
    return QDir().rename(parked, lessonDir);
}

void LessonTasks::reorder(const QList<int> &order)
{
    const int n = count();
    QList<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()
        || (!sorted.isEmpty() && (sorted.first() < 1 || sorted.last() > n)))
        throw AppError(QStringLiteral("Неверный порядок заданий."));

    // The new lesson is built in a folder of its own; the quiz never looks there.
    const QString stage = stagingFolder();
    m_layer.removeFolderTree(stage);
    m_layer.makeFolder(stage);

    // Everything that is not one of the n tasks' files goes along unchanged (the teacher's own
    // files, folders of lessons kept inside this one).
    const QDir dir(m_dir);
    QDirIterator it(m_dir, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        const QString relative = dir.relativeFilePath(path);
        const int task = relative.contains(u'/') || !info.isFile() ? 0 : lesson::taskNumber(relative);
        if (task >= 1 && task <= n)
            continue;
        const QString copy = QDir(stage).filePath(relative);
        if (info.isDir())
            m_layer.makeFolder(copy);
        else
            m_layer.copyFile(path, copy);
    }

    for (int i = 0; i < order.size(); ++i) {
        for (const QString &extension : taskExtensions) {
            const QString from = existing(order.at(i), extension);
            if (!from.isEmpty())
                m_layer.copyFile(from, lesson::taskFile(stage, i + 1, extension));
        }
    }

    m_layer.exchangeFolders(m_dir, stage);
    m_layer.removeFolderTree(stage);
}

} // namespace edit
