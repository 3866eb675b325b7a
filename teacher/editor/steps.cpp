/*
 * Makes, undoes and redoes the editor's changes to tasks and to the lesson list. The first apply
 * goes through LessonTasks or Menu and, for most steps, keeps the touched files as bytes; later
 * runs put those bytes back through putBack. Moving a task keeps nothing and simply moves it the
 * other way, and removing one runs the removal again on redo. Task steps pass openTasks before
 * they write, and steps that depend on task numbers compare the lesson's count first. Where
 * several files change, the order decides what a failure halfway leaves behind, so keep it when
 * editing.
 */
#include "teacher/editor/steps.h"

#include "lessonbase/lesson.h"
#include "platform/files.h"
#include "platform/notfollowing.h"
#include "platform/plural.h"
#include "platform/safefile.h"
#include "teacher/editor/filelayer.h"
#include "teacher/editor/menu.h"
#include "teacher/editor/tasks.h"

#include <QDir>

#include <cerrno>
#include <unistd.h>

namespace edit {

namespace {

// The steps hand this one layer to LessonTasks and Menu and write through it themselves, so a step
// and its undo reach the disk by the same means.
FileLayer &layer()
{
    return FileLayer::standard();
}

// Picture is the default branch, so a new Part would be taken for a picture until it gets a case
// of its own.
QString extension(TaskFileStep::Part part)
{
    switch (part) {
    case TaskFileStep::Text: return QStringLiteral(".txt");
    case TaskFileStep::Sound: return QStringLiteral(".wav");
    default: return QStringLiteral(".bmp");
    }
}

// The task's file as the editor writes it: the one there (in any letter case), else its name.
QString taskPath(const QString &lessonDir, int task, const QString &ext)
{
    // An existing file keeps its spelling. Writing under the plain name beside it would leave two
    // files for one task on a disk that tells letter case apart.
    const QString name = lesson::taskFile(lessonDir, task, ext);
    const QString found = files::findFile(name);
    return found.isEmpty() ? name : found;
}

// The lesson as LessonTasks sees it, refused when it may not be changed (a link on the way to
// it, a folder gone): what undo writes goes through the same door as the step itself.
LessonTasks openTasks(const QString &lessonDir, const QString &baseDir)
{
    // Opening the lesson does not itself refuse it; the problem has to be asked for and is turned
    // into an exception here. Callers that need only this check drop the returned object.
    LessonTasks tasks(lessonDir, layer(), baseDir);
    if (const QString problem = tasks.editProblem(); !problem.isEmpty())
        throw AppError(problem);
    return tasks;
}

// Writes the file back as kept; none kept: the file is taken away.
void putBack(const QString &path, const Kept &kept)
{
    // A kept file that is empty is still present and is written back as an empty file. Only "no
    // file" leads to removal, and a file already gone is then no error.
    if (kept.present())
        layer().writeFile(path, kept.bytes());
    else if (files::entryExists(path))
        layer().removeFile(path);
}

// Task files are found by number alone, so after a change made elsewhere the same number may mean
// another task. Undo and redo call this before their first write, which leaves the lesson as it
// was when the count differs.
void requireCount(const LessonTasks &tasks, int expected)
{
    if (tasks.count() != expected)
        throw AppError(QStringLiteral("В занятии теперь %1, а не %2: его меняли не здесь.")
                           .arg(counted(tasks.count(), QStringLiteral("задание"), QStringLiteral("задания"), QStringLiteral("заданий")))
                           .arg(expected));
}

// A folder of the lesson list's own taken away again: only while it is empty.
void removeEmptyFolder(const QString &folder)
{
    // No folder recorded, or one already gone, counts as done.
    if (folder.isEmpty() || !files::entryExists(folder))
        return;
    if (!files::entryNames(folder).isEmpty())
        throw AppError(QStringLiteral("В папке %1 уже есть файлы: её не убрать.").arg(QDir::toNativeSeparators(folder)));
    // rmdir refuses a folder that is not empty, so a file that appears after the check above is
    // still not lost; the error is reported instead.
    if (::rmdir(files::nativePath(folder).constData()) != 0)
        throw files::FileError(errno, folder);
}

// A text as a step's name shows it: on one line (a file with other line ends reads as one long
// line), and not too long.
QString named(const QString &text)
{
    // Joining the lines matters beyond looks: a line feed separates the two halves of a step's
    // text, so one inside a name would split it in the wrong place. A name of 40 characters stays
    // whole, one of 41 is cut to 40 and gets the ellipsis.
    const QString line = text.simplified();
    return line.size() > 40 ? line.left(40) + QStringLiteral("…") : line;
}

} // namespace

TaskFileStep::TaskFileStep(History &history, const QString &text, const QString &lessonDir, const QString &baseDir, int task,
                           Part part)
    : Step(history, text, Place{lessonDir, -1, task})
    , m_lessonDir(lessonDir)
    , m_baseDir(baseDir)
    , m_task(task)
    , m_part(part)
{
}

// Template for the steps on a single file. change() runs only the first time, so a subclass may
// let go of its input afterwards; redo needs nothing but m_after.
void TaskFileStep::apply(bool first)
{
    LessonTasks tasks = openTasks(m_lessonDir, m_baseDir);
    const QString path = taskPath(m_lessonDir, m_task, extension(m_part));
    if (!first) {
        putBack(path, m_after);
        return;
    }
    // Has to come before change(), which overwrites or removes the file.
    m_before = kept().keepFile(path);
    change(tasks);
    // The path is looked up again because change() may have created the file or taken it away.
    // What is kept is the file as it really ended up, not the input given to the step.
    m_after = kept().keepFile(taskPath(m_lessonDir, m_task, extension(m_part)));
}

void TaskFileStep::revert()
{
    // Called only for its check; the returned object is not needed.
    openTasks(m_lessonDir, m_baseDir);
    putBack(taskPath(m_lessonDir, m_task, extension(m_part)), m_before);
}

// One arg(task) fills both places, since QString::arg replaces every occurrence of the lowest
// marker. For task 3 both halves of the text name 3.
SaveTextStep::SaveTextStep(History &history, const QString &lessonDir, const QString &baseDir, int task, const QStringList &lines)
    : TaskFileStep(history, QStringLiteral("Текст задания %1\nсохранение текста задания %1").arg(task), lessonDir, baseDir, task, Text)
    , m_lines(lines)
{
}

void SaveTextStep::change(LessonTasks &tasks)
{
    tasks.setLines(m_task, m_lines);
}

SetMediaStep::SetMediaStep(History &history, const QString &text, const QString &lessonDir, const QString &baseDir, int task,
                           Part part, const QByteArray &bytes)
    : TaskFileStep(history, text, lessonDir, baseDir, task, part)
    , m_bytes(bytes)
{
}

void SetMediaStep::change(LessonTasks &tasks)
{
    // Null and empty differ here: only a null array means "take the file away", while an empty one
    // that is not null goes on to setSound or setPicture.
    if (m_bytes.isNull()) {
        const QString path = m_part == Sound ? tasks.soundFile(m_task) : tasks.pictureFile(m_task);
        if (!path.isEmpty())
            layer().removeFile(path);
    } else if (m_part == Sound) {
        tasks.setSound(m_task, m_bytes);
    } else {
        tasks.setPicture(m_task, m_bytes);
    }
    // What the step keeps from now on is the file itself.
    m_bytes = QByteArray();
}

// The number is not known yet, so the place says task 0 until the first apply. AddTaskStep::task()
// is therefore meaningful only after the step has run.
AddTaskStep::AddTaskStep(History &history, const QString &lessonDir, const QString &baseDir, const QStringList &lines)
    : Step(history, QStringLiteral("Новое задание\nдобавление задания"), Place{lessonDir, -1, 0})
    , m_lessonDir(lessonDir)
    , m_baseDir(baseDir)
    , m_lines(lines)
{
}

void AddTaskStep::apply(bool first)
{
    LessonTasks tasks = openTasks(m_lessonDir, m_baseDir);
    if (first) {
        // With 4 tasks the new one is 5, and a leftover sound or picture numbered 5 is kept now,
        // because addTask removes it.
        const int next = tasks.count() + 1;
        m_staleSound = kept().keepFile(files::findFile(lesson::taskFile(m_lessonDir, next, QStringLiteral(".wav"))));
        m_stalePicture = kept().keepFile(files::findFile(lesson::taskFile(m_lessonDir, next, QStringLiteral(".bmp"))));
        const int task = tasks.addTask(m_lines);
        // Kept as written to disk, so redo does not depend on m_lines being made ready in the same
        // way again.
        m_text = kept().keepFile(taskPath(m_lessonDir, task, QStringLiteral(".txt")));
        setPlace(Place{m_lessonDir, -1, task});
        setText(QStringLiteral("Новое задание %1\nдобавление задания %1").arg(task));
        return;
    }
    // The number comes from the first run. Redo of task 5 demands exactly 4 tasks, so the text
    // lands right after the last one and under its old number.
    const int task = place().task;
    requireCount(tasks, task - 1);
    // As adding does: what an earlier task left under this number goes, the text comes last.
    for (const QString &ext : {QStringLiteral(".wav"), QStringLiteral(".bmp")})
        putBack(taskPath(m_lessonDir, task, ext), Kept());
    putBack(taskPath(m_lessonDir, task, QStringLiteral(".txt")), m_text);
}

void AddTaskStep::revert()
{
    LessonTasks tasks = openTasks(m_lessonDir, m_baseDir);
    const int task = place().task;
    // Only the last task may be taken away like this: undoing task 5 demands exactly 5 tasks, so
    // no later task is left behind a gap.
    requireCount(tasks, task);
    // The text first: from then on the quiz no longer sees the task.
    putBack(taskPath(m_lessonDir, task, QStringLiteral(".txt")), Kept());
    // Where nothing was left over before the step, nothing was kept, and putBack clears this
    // number of any sound or picture.
    putBack(taskPath(m_lessonDir, task, QStringLiteral(".wav")), m_staleSound);
    putBack(taskPath(m_lessonDir, task, QStringLiteral(".bmp")), m_stalePicture);
}

// The answer goes in last, so a "%1" the teacher typed in it is not taken for a marker.
RemoveTaskStep::RemoveTaskStep(History &history, const QString &lessonDir, const QString &baseDir, int task, const QString &answer)
    : Step(history, QStringLiteral("Удаление задания %1 «%2»\nудаление задания %1 «%2»").arg(task).arg(named(answer)), Place{lessonDir, -1, task})
    , m_lessonDir(lessonDir)
    , m_baseDir(baseDir)
    , m_task(task)
{
}

void RemoveTaskStep::apply(bool first)
{
    LessonTasks tasks = openTasks(m_lessonDir, m_baseDir);
    // Kept only once. On redo the steps made after this one have been undone, so the files are
    // again those of the first run.
    if (first) {
        // A number beyond the count gets an empty path, so a stray text file under it is not taken
        // for a task's text.
        m_text = kept().keepFile(tasks.count() >= m_task ? taskPath(m_lessonDir, m_task, QStringLiteral(".txt")) : QString());
        m_sound = kept().keepFile(tasks.soundFile(m_task));
        m_picture = kept().keepFile(tasks.pictureFile(m_task));
    }
    // Runs on redo too: the tasks after this one must move up, which the three kept files alone
    // could not bring about.
    tasks.removeTask(m_task);
    // The page shows the task before it afterwards.
    setPlace(Place{m_lessonDir, -1, qMax(1, m_task - 1)});
}

void RemoveTaskStep::revert()
{
    LessonTasks tasks = openTasks(m_lessonDir, m_baseDir);
    // Example: task 2 of 5 was removed and 4 are left, so the files are written as task 5, which
    // is then moved to 2. No other task's file is overwritten on the way.
    const int last = tasks.count() + 1;
    // Too few tasks to reach the old place: with m_task 5 and 2 tasks left, last is 3 and
    // requireCount throws. More tasks than expected are accepted, since the task can still be
    // moved up to its number.
    if (last < m_task)
        requireCount(tasks, m_task - 1);
    // Back as the last task first (its text last of all, as adding a task does), then moved to
    // its place.
    putBack(taskPath(m_lessonDir, last, QStringLiteral(".wav")), m_sound);
    putBack(taskPath(m_lessonDir, last, QStringLiteral(".bmp")), m_picture);
    putBack(taskPath(m_lessonDir, last, QStringLiteral(".txt")), m_text);
    // Equal when the removed task was the last one; it is then already in place.
    if (last != m_task)
        tasks.moveTask(last, m_task);
    setPlace(Place{m_lessonDir, -1, m_task});
}

MoveTaskStep::MoveTaskStep(History &history, const QString &lessonDir, const QString &baseDir, int from, int to)
    : Step(history, QStringLiteral("Задание %1 → %2\nперемещение задания %1").arg(from).arg(to), Place{lessonDir, -1, to})
    , m_lessonDir(lessonDir)
    , m_baseDir(baseDir)
    , m_from(from)
    , m_to(to)
{
}

// First run and redo are the same call, so the flag is ignored. No bytes are kept, because the
// reverse move undoes it: 2 → 5 is undone by 5 → 2.
void MoveTaskStep::apply(bool)
{
    openTasks(m_lessonDir, m_baseDir).moveTask(m_from, m_to);
    setPlace(Place{m_lessonDir, -1, m_to});
}

void MoveTaskStep::revert()
{
    openTasks(m_lessonDir, m_baseDir).moveTask(m_to, m_from);
    setPlace(Place{m_lessonDir, -1, m_from});
}

LevelSoundsStep::LevelSoundsStep(History &history, const QString &text, const QString &lessonDir, const QString &baseDir, int menuRow,
                                 const QMap<int, QByteArray> &sounds)
    : Step(history, text, Place{lessonDir, menuRow, 0})
    , m_lessonDir(lessonDir)
    , m_baseDir(baseDir)
    , m_new(sounds)
{
}

void LevelSoundsStep::apply(bool first)
{
    LessonTasks tasks = openTasks(m_lessonDir, m_baseDir);
    if (!first) {
        for (const Sound &s : std::as_const(m_sounds))
            putBack(taskPath(m_lessonDir, s.task, QStringLiteral(".wav")), s.after);
        return;
    }
    // QMap gives the tasks in ascending order.
    for (auto it = m_new.cbegin(); it != m_new.cend(); ++it) {
        const QString path = taskPath(m_lessonDir, it.key(), QStringLiteral(".wav"));
        // The old sound is read from disk before setSound replaces it, while the new one comes
        // from the map.
        Sound sound{it.key(), kept().keepFile(path), kept().keep(it.value())};
        try {
            tasks.setSound(it.key(), it.value());
        } catch (const AppError &) {
            // Half a levelling is no step: the sounds written so far go back.
            for (const Sound &s : std::as_const(m_sounds))
                putBack(taskPath(m_lessonDir, s.task, QStringLiteral(".wav")), s.before);
            // Emptied so that the failed step does not hold on to sounds that are no longer on
            // disk; the original error then goes on to the caller.
            m_sounds.clear();
            throw;
        }
        // Added only after setSound succeeded, so the rollback above touches just the sounds
        // already replaced.
        m_sounds.append(sound);
    }
    // From here on m_sounds holds both versions, and redo works from it.
    m_new.clear();
}

void LevelSoundsStep::revert()
{
    openTasks(m_lessonDir, m_baseDir);
    for (const Sound &s : std::as_const(m_sounds))
        putBack(taskPath(m_lessonDir, s.task, QStringLiteral(".wav")), s.before);
}

LessonListStep::LessonListStep(History &history, const QString &text, const QString &baseDir, int row)
    : Step(history, text, Place{QString(), row, 0})
    , m_baseDir(baseDir)
{
}

// Gives a usable path even when there is no menu yet, as undo and redo may have to create the
// file.
QString LessonListStep::menuFile() const
{
    const QString found = files::findFile(lesson::menuPath(m_baseDir));
    return found.isEmpty() ? lesson::menuPath(m_baseDir) : found;
}

// Unlike menuFile(), passes on the empty result of a failed search, so a missing menu is kept as
// missing and putMenu takes the file away again.
Kept LessonListStep::keepMenu()
{
    return kept().keepFile(files::findFile(lesson::menuPath(m_baseDir)));
}

void LessonListStep::putMenu(const Kept &menu)
{
    putBack(menuFile(), menu);
}

// Row -1 holds the place until the first apply learns the real row from Menu, so row() is of use
// only after that.
CreateLessonStep::CreateLessonStep(History &history, const QString &baseDir, const QString &name)
    : LessonListStep(history, QStringLiteral("Новое занятие «%1»\nсоздание занятия «%1»").arg(named(name)), baseDir, -1)
    , m_name(name)
{
}

void CreateLessonStep::apply(bool first)
{
    if (first) {
        m_menuBefore = keepMenu();
        const int row = Menu(m_baseDir, layer()).createLesson(m_name);
        // Searched for after the lesson was made, to record the folder's path as it is on disk;
        // undo and redo work with that path.
        m_folder = files::findFolder(lesson::lessonFolder(m_baseDir, m_name));
        m_menuAfter = keepMenu();
        setPlace(Place{m_folder, row, 0});
        return;
    }
    // The folder first, then the line that names it, as making a lesson does.
    if (!files::entryExists(m_folder))
        layer().makeFolder(m_folder);
    putMenu(m_menuAfter);
}

void CreateLessonStep::revert()
{
    // Checked before the menu is written. Otherwise a folder with files would stop the undo
    // halfway, its line gone and the folder still there.
    if (files::entryExists(m_folder) && !files::entryNames(m_folder).isEmpty())
        throw AppError(QStringLiteral("В папке %1 уже есть файлы: её не убрать.").arg(QDir::toNativeSeparators(m_folder)));
    putMenu(m_menuBefore);
    removeEmptyFolder(m_folder);
}

RenameLessonStep::RenameLessonStep(History &history, const QString &baseDir, int row, const QString &oldName, const QString &name)
    : LessonListStep(history, QStringLiteral("Переименование занятия «%1» в «%2»\nпереименование занятия «%1»").arg(named(oldName), named(name)), baseDir, row)
    , m_row(row)
    , m_name(name)
{
}

void RenameLessonStep::apply(bool first)
{
    if (first) {
        m_menuBefore = keepMenu();
        Menu menu(m_baseDir, layer());
        // Must be found before renameLesson, after which the old name no longer leads to it. A row
        // outside the menu gives an empty name rather than a crash, as QList::value does.
        m_oldFolder = files::findFolder(lesson::lessonFolder(m_baseDir, menu.lines().value(m_row)));
        menu.renameLesson(m_row, m_name);
        m_newFolder = files::findFolder(lesson::lessonFolder(m_baseDir, m_name));
        m_menuAfter = keepMenu();
        setPlace(Place{m_newFolder, m_row, 0});
        return;
    }
    // Three cases: no folder before, so an empty one is made; different paths, so the folder is
    // renamed; the same path for both names, so only the menu changes. The folder goes first, and
    // if that throws, the menu has not been touched.
    if (m_oldFolder.isEmpty())
        layer().makeFolder(m_newFolder);
    else if (m_oldFolder != m_newFolder)
        layer().rename(m_oldFolder, m_newFolder);
    putMenu(m_menuAfter);
    setPlace(Place{m_newFolder, m_row, 0});
}

void RenameLessonStep::revert()
{
    // The folder that renaming made goes only while it is empty; if files have come into it,
    // removeEmptyFolder throws before the menu is put back.
    if (m_oldFolder.isEmpty())
        removeEmptyFolder(m_newFolder);
    else if (m_oldFolder != m_newFolder)
        layer().rename(m_newFolder, m_oldFolder);
    putMenu(m_menuBefore);
    setPlace(Place{m_oldFolder, m_row, 0});
}

MoveLessonStep::MoveLessonStep(History &history, const QString &baseDir, int from, int to, const QString &name)
    : LessonListStep(history, QStringLiteral("Перемещение занятия «%1»\nперемещение занятия «%1»").arg(named(name)), baseDir, to)
    , m_from(from)
    , m_to(to)
{
}

// Only "menu.txt" is touched, never a folder, so the two kept menus are all that undo and redo
// need.
void MoveLessonStep::apply(bool first)
{
    if (first) {
        m_menuBefore = keepMenu();
        Menu(m_baseDir, layer()).moveLesson(m_from, m_to);
        m_menuAfter = keepMenu();
    } else {
        putMenu(m_menuAfter);
    }
    setPlace(Place{QString(), m_to, 0});
}

void MoveLessonStep::revert()
{
    putMenu(m_menuBefore);
    setPlace(Place{QString(), m_from, 0});
}

RemoveLessonStep::RemoveLessonStep(History &history, const QString &baseDir, int row, const QString &name)
    : LessonListStep(history, QStringLiteral("Удаление занятия «%1»\nудаление занятия «%1»").arg(named(name)), baseDir, row)
    , m_row(row)
{
}

void RemoveLessonStep::apply(bool first)
{
    if (first) {
        m_menuBefore = keepMenu();
        Menu menu(m_baseDir, layer());
        const QString line = menu.lines().value(m_row);
        // An empty line names no lesson, so no folder is looked for.
        m_folder = line.isEmpty() ? QString() : files::findFolder(lesson::lessonFolder(m_baseDir, line));
        m_trashed = menu.removeLesson(m_row);
        // No place means the folder was not moved. Forgetting it here keeps undo and redo to the
        // menu alone.
        if (m_trashed.place.isEmpty())
            m_folder.clear();
        m_menuAfter = keepMenu();
    } else {
        // The line first, then the folder, as removing a lesson does.
        putMenu(m_menuAfter);
        // Undo emptied the earlier place in the trash, so the new one must replace it or the next
        // undo would look in the wrong spot.
        if (!m_folder.isEmpty())
            m_trashed = layer().trashEntry(m_folder);
    }
    // The row above becomes current: 3 gives 2, and the first row stays 0.
    setPlace(Place{QString(), qMax(0, m_row - 1), 0});
}

void RemoveLessonStep::revert()
{
    // The folder back from where it went, then the line that names it.
    if (!m_folder.isEmpty()) {
        // Refused before anything moves, so the trashed folder and the menu both stay as they are.
        if (files::entryExists(m_folder))
            throw AppError(QStringLiteral("На месте папки занятия теперь другая: %1").arg(QDir::toNativeSeparators(m_folder)));
        try {
            layer().rename(m_trashed.place, m_folder);
        } catch (const files::FileError &e) {
            // EXDEV means that a rename cannot cross from one file system to another; any other
            // failure goes on to the caller.
            if (e.error() != EXDEV)
                throw;
            // The trash is on another disk (the program's own folder, reached by copying): the
            // folder is copied back, then taken out of there.
            layer().carry(m_trashed.place, m_folder);
            // Only after carry has returned: if the copying throws, the folder in the trash is
            // still there to try again.
            layer().removeFolderTree(m_trashed.place);
        }
        // Some trashes keep a record beside the entry; left behind, it would list a folder that is
        // no longer there.
        if (!m_trashed.infoFile.isEmpty())
            files::removeFile(m_trashed.infoFile);
    }
    putMenu(m_menuBefore);
    setPlace(Place{m_folder, m_row, 0});
}

} // namespace edit
