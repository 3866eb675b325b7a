#include "teacher/editor/tasks.h"

#include "teacher/editor/inuse.h"
#include "teacher/editor/writable.h"

#include "lessonbase/lesson.h"
#include "platform/files.h"
#include "platform/notfollowing.h"
#include "platform/textfile.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace edit {

namespace {
// addTask() picks the sound by index 0 and the picture by index 1, so those two must keep their
// places. reorder() carries along just the extensions listed here.
const QStringList taskExtensions = {QStringLiteral(".wav"), QStringLiteral(".bmp"), QStringLiteral(".txt")};
} // namespace

LessonTasks::LessonTasks(QString lessonDir, FileLayer &layer, QString baseDir)
    : m_dir(std::move(lessonDir))
    , m_layer(layer)
    , m_base(baseDir.isEmpty() ? QFileInfo(m_dir).path() : std::move(baseDir))
{
}

int LessonTasks::count() const
{
    return lesson::countTasks(m_dir);
}

QStringList LessonTasks::lines(int task) const
{
    checkTask(task);
    return lesson::readBoundedLines(existing(task, QStringLiteral(".txt")));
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

// Where the bytes of a task's file go: the file already there, under whatever name it has, or else
// the standard name. Two spellings of one task file are thus not created side by side.
QString LessonTasks::target(int task, const QString &extension) const
{
    // A file named "3.TXT" on another system is written over under its own name.
    const QString found = existing(task, extension);
    return found.isEmpty() ? lesson::taskFile(m_dir, task, extension) : found;
}

QString LessonTasks::editProblem() const
{
    const QString name = files::readablePath(QFileInfo(m_dir).fileName());
    const QString link = files::linkOnPath(m_base, m_dir);
    // A link leads out of the base folder, where every pupil can write: what is changed there
    // could be anyone's, and copies of it would land here for everyone to read.
    if (link == m_dir)
        return QStringLiteral("Папка занятия «%1» — ссылка на другое место; такое занятие здесь не правится.").arg(name);
    if (!link.isEmpty())
        return QStringLiteral("Папка «%1» на пути к занятию «%2» — ссылка на другое место; такое занятие здесь не правится.")
            .arg(files::readablePath(QFileInfo(link).fileName()), name);
    if (!QFileInfo(m_dir).isDir())
        return QStringLiteral("Папки занятия «%1» больше нет.").arg(name);
    return {};
}

void LessonTasks::requireEditable() const
{
    const QString problem = editProblem();
    if (!problem.isEmpty())
        throw AppError(problem);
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
    // Only the end is trimmed: "hint", "", "cat", " " becomes "hint", "", "cat", with "cat" as the
    // answer. Lines of nothing but spaces count as blank, so a text made of them alone is refused.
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

int LessonTasks::addTask(const QStringList &lines, const QByteArray &wav, const QByteArray &bmp)
{
    requireEditable();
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
    writeOver(task, QStringLiteral(".txt"), textfile::encodeLines(text));
    return task;
}

void LessonTasks::setLines(int task, const QStringList &lines)
{
    requireEditable();
    checkTask(task);
    writeOver(task, QStringLiteral(".txt"), textfile::encodeLines(normalise(lines)));
}

void LessonTasks::setSound(int task, const QByteArray &wav)
{
    requireEditable();
    checkTask(task);
    writeOver(task, QStringLiteral(".wav"), wav);
}

void LessonTasks::setPicture(int task, const QByteArray &bmp)
{
    requireEditable();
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
    // With four tasks, moving 1 to 3 gives the order 2, 3, 1, 4: the tasks in between shift by one
    // and old task 1 ends up as task 3.
    order.move(from - 1, to - 1);
    reorder(order);
}

void LessonTasks::removeTask(int task)
{
    const int n = count();
    checkTask(task);
    // Deleting task 2 of 3 leaves the order 1, 3, so old task 3 is renumbered 2 and no gap
    // appears.
    QList<int> order;
    for (int i = 1; i <= n; ++i) {
        if (i != task)
            order.append(i);
    }
    reorder(order);
}

namespace {
// The staging folders of `lessonDir` in its parent, ".<name>.velgo-new-XXXXXX" (the parked
// lesson of a three-rename swap adds ".old"); letter case of the lesson's name does not matter,
// as the quiz finds the folder in any case. Only real folders of this account's own count:
// whatever a pupil put under such a name is left alone.
QStringList ownStagingFolders(const QString &lessonDir, bool parked)
{
    const QFileInfo info(lessonDir);
    // Also the fixed name ".<name>.velgo-new" of older versions, which may have left one.
    const QRegularExpression pattern(
        QStringLiteral("^\\.%1\\.%2(-[A-Za-z0-9]{6})?%3$")
            .arg(QRegularExpression::escape(info.fileName()), QRegularExpression::escape(FileLayer::scratchTag()),
                 parked ? QRegularExpression::escape(FileLayer::parkedName(QString())) : QString()),
        QRegularExpression::CaseInsensitiveOption);
    QStringList found;
    QStringList names;
    try {
        names = files::entryNames(info.path());
    } catch (const AppError &) {
        return {};
    }
    for (const QString &name : std::as_const(names)) {
        if (!pattern.match(name).hasMatch())
            continue;
        const QString path = QDir(info.path()).filePath(name);
        if (files::isOwnRealFolder(path))
            found.append(path);
    }
    found.sort();
    return found;
}
} // namespace

bool LessonTasks::recover(const QString &lessonDir, FileLayer &layer)
{
    bool recovered = false;
    if (!files::entryExists(lessonDir)) {
        const QStringList parked = ownStagingFolders(lessonDir, true);
        if (parked.isEmpty())
            return false;
        layer.rename(parked.first(), lessonDir);
        recovered = true;
    }
    // With the lesson in its place, what is left under staging names is a renumbering's
    // leftover: a half-built new order, or the old order after the swap.
    // Clearing them is tidying up: what cannot be removed now is tried again next time.
    for (const bool parked : {false, true}) {
        for (const QString &left : ownStagingFolders(lessonDir, parked)) {
            try {
                layer.removeFolderTree(left);
            } catch (const Interrupted &) {
                throw;
            } catch (const AppError &) {
            }
        }
    }
    return recovered;
}

void LessonTasks::reorder(const QList<int> &order)
{
    requireEditable();
    const lessonplay::EditHold noQuizMeanwhile = keepPupilsOut(m_dir, renumberLater);
    const int n = count();
    QList<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()
        || (!sorted.isEmpty() && (sorted.first() < 1 || sorted.last() > n)))
        throw AppError(QStringLiteral("Неверный порядок заданий."));

    // The new lesson is built in a fresh folder of its own; the quiz never looks there.
    const QString stage = m_layer.makeScratchFolder(m_dir);
    m_stage = stage;
    try {
        // Everything that is not one of the n tasks' files goes along unchanged (the teacher's
        // own files, folders of lessons kept inside this one), as hard links where the disk has
        // them: nothing is read, however big a file claims to be, and a link stays a link.
        for (const QString &name : files::entryNames(m_dir)) {
            const QString path = QDir(m_dir).filePath(name);
            const int task = lesson::taskNumber(name);
            if (task >= 1 && task <= n && !QFileInfo(path).isDir())
                continue;
            m_layer.carry(path, QDir(stage).filePath(name));
        }
        for (int i = 0; i < order.size(); ++i) {
            for (const QString &extension : taskExtensions) {
                const QString from = existing(order.at(i), extension);
                if (!from.isEmpty())
                    m_layer.carry(from, lesson::taskFile(stage, i + 1, extension));
            }
        }
        m_layer.exchangeFolders(m_dir, stage);
    } catch (const Interrupted &) {
        throw; // as a power cut: the staging folder stays for recover to clear
    } catch (const AppError &) {
        // The lesson is as it was; the half-built one goes.
        try {
            files::removeTree(stage);
        } catch (const AppError &) {
        }
        throw;
    }
    m_layer.removeFolderTree(stage);
}

} // namespace edit
