// The editing steps the history keeps (history.h), one Qt undo command each. A step is done the
// first time as the editor does it (through LessonTasks and Menu, with every check they make);
// it keeps the bytes of each file it changes, before and after, and undo and redo write those
// back exactly. A step on the lesson list keeps "menu.txt" whole; a removed lesson comes back
// from where the removal put it (the desktop's trash or the program's own folder).
//
// A step's text is what the history view lists, a line feed, then what "Отменить …" names.
// A new kind of step derives from Step (history.h).
#pragma once

#include "platform/trash.h"
#include "teacher/editor/history.h"
#include "teacher/editor/kept.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QUndoCommand>

namespace edit {

class LessonTasks;

// One of a task's three files written anew or taken away.
class TaskFileStep : public Step
{
public:
    enum Part { Text, Sound, Picture };

protected:
    TaskFileStep(History &history, const QString &text, const QString &lessonDir, const QString &baseDir, int task, Part part);
    void apply(bool first) override;
    void revert() override;
    // The change itself, the first time.
    virtual void change(LessonTasks &tasks) = 0;

    QString m_lessonDir;
    QString m_baseDir;
    int m_task;
    Part m_part;

private:
    Kept m_before;
    Kept m_after;
};

// The task's text saved (the lines as the teacher typed them, made ready by LessonTasks).
class SaveTextStep : public TaskFileStep
{
public:
    SaveTextStep(History &history, const QString &lessonDir, const QString &baseDir, int task, const QStringList &lines);

protected:
    void change(LessonTasks &tasks) override;

private:
    QStringList m_lines;
};

// The task's sound or picture replaced by `bytes` (a WAV or BMP file made ready for the quiz),
// or taken away when `bytes` is null. `text` says how, as the history lists it and, after a
// line feed, as undo names it ("Запись звука задания 2\nзапись звука задания 2").
class SetMediaStep : public TaskFileStep
{
public:
    SetMediaStep(History &history, const QString &text, const QString &lessonDir, const QString &baseDir, int task, Part part,
                 const QByteArray &bytes);

protected:
    void change(LessonTasks &tasks) override;

private:
    QByteArray m_bytes;
};

// A task added after the last one, with its text (its sound and picture come as steps of their
// own). Files an earlier task left under its number, which adding removes, come back on undo.
class AddTaskStep : public Step
{
public:
    AddTaskStep(History &history, const QString &lessonDir, const QString &baseDir, const QStringList &lines);
    int task() const { return place().task; }

protected:
    void apply(bool first) override;
    void revert() override;

private:
    QString m_lessonDir;
    QString m_baseDir;
    QStringList m_lines;
    Kept m_text;
    Kept m_staleSound;
    Kept m_stalePicture;
};

// A task taken out (those after it move up one); undo puts its three files back at its place.
class RemoveTaskStep : public Step
{
public:
    RemoveTaskStep(History &history, const QString &lessonDir, const QString &baseDir, int task, const QString &answer);

protected:
    void apply(bool first) override;
    void revert() override;

private:
    QString m_lessonDir;
    QString m_baseDir;
    int m_task;
    Kept m_text;
    Kept m_sound;
    Kept m_picture;
};

class MoveTaskStep : public Step
{
public:
    MoveTaskStep(History &history, const QString &lessonDir, const QString &baseDir, int from, int to);

protected:
    void apply(bool first) override;
    void revert() override;

private:
    QString m_lessonDir;
    QString m_baseDir;
    int m_from;
    int m_to;
};

// Every changed sound of a lesson written at once (its loudness levelled): `sounds` maps a task
// to its new WAV file.
class LevelSoundsStep : public Step
{
public:
    LevelSoundsStep(History &history, const QString &text, const QString &lessonDir, const QString &baseDir, int menuRow,
                    const QMap<int, QByteArray> &sounds);

protected:
    void apply(bool first) override;
    void revert() override;

private:
    struct Sound
    {
        int task;
        Kept before;
        Kept after;
    };
    QString m_lessonDir;
    QString m_baseDir;
    QMap<int, QByteArray> m_new;
    QList<Sound> m_sounds;
};

// A step on the lesson list: "menu.txt" kept whole before and after.
class LessonListStep : public Step
{
protected:
    LessonListStep(History &history, const QString &text, const QString &baseDir, int row);
    // Keeps "menu.txt" as it is now.
    Kept keepMenu();
    // Writes "menu.txt" back as kept (none: takes it away).
    void putMenu(const Kept &menu);
    QString menuFile() const;

    QString m_baseDir;
    Kept m_menuBefore;
    Kept m_menuAfter;
};

class CreateLessonStep : public LessonListStep
{
public:
    CreateLessonStep(History &history, const QString &baseDir, const QString &name);
    int row() const { return place().menuRow; }

protected:
    void apply(bool first) override;
    void revert() override;

private:
    QString m_name;
    QString m_folder;
};

class RenameLessonStep : public LessonListStep
{
public:
    RenameLessonStep(History &history, const QString &baseDir, int row, const QString &oldName, const QString &name);

protected:
    void apply(bool first) override;
    void revert() override;

private:
    int m_row;
    QString m_name;
    QString m_oldFolder; // empty when the lesson had no folder (renaming made one)
    QString m_newFolder;
};

class MoveLessonStep : public LessonListStep
{
public:
    MoveLessonStep(History &history, const QString &baseDir, int from, int to, const QString &name);

protected:
    void apply(bool first) override;
    void revert() override;

private:
    int m_from;
    int m_to;
};

class RemoveLessonStep : public LessonListStep
{
public:
    RemoveLessonStep(History &history, const QString &baseDir, int row, const QString &name);

protected:
    void apply(bool first) override;
    void revert() override;

private:
    int m_row;
    QString m_folder;        // where the lesson's folder was (empty: it stayed, only its line went)
    files::Trashed m_trashed; // where it is now
};

} // namespace edit
