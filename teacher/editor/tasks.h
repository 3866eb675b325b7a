// The tasks of one lesson folder: N.txt (the last line is the answer the grid shows, lines
// before it a hint), N.wav and N.bmp, numbered from 1 with no gap. Adding, changing, moving and
// deleting keep that numbering; a renumbering builds the new lesson in a fresh folder beside the
// old one and swaps the two folders in one step, so a quiz loading the lesson at any moment
// finds the old order or the new, every task once. A lesson folder that is a link, or is reached
// through one from the base folder, is not changed at all.
#pragma once

#include "teacher/editor/filelayer.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace edit {

class LessonTasks
{
public:
    // `baseDir`: the base folder the lesson is in, for telling links on the way to it; empty:
    // the folder that holds `lessonDir`.
    explicit LessonTasks(QString lessonDir, FileLayer &layer = FileLayer::standard(), QString baseDir = {});

    const QString &folder() const { return m_dir; }
    // The tasks the quiz would read: 1.txt, 2.txt, ... up to the first gap, at most 35.
    int count() const;
    QStringList lines(int task) const;
    QString answer(int task) const;
    // The task's line in the editor's list: number, answer, and what it still lacks.
    QString summary(int task) const;
    // The existing file of a task ("" when there is none).
    QString soundFile(int task) const;
    QString pictureFile(int task) const;

    // The message that refuses a task beyond the grid's last cell.
    static QString fullMessage();

    // Lines typed by the teacher made ready to write: trailing blank lines go, the last line
    // left is the answer. Throws AppError when there is no answer or a character cannot be held.
    static QStringList normalise(const QStringList &lines);

    // Adds a task after the last one; the sound and picture (when given) are written before the
    // text, since the text is what makes the quiz see the task. Returns its number.
    int addTask(const QStringList &lines, const QByteArray &wav = {}, const QByteArray &bmp = {});
    void setLines(int task, const QStringList &lines);
    void setSound(int task, const QByteArray &wav);
    void setPicture(int task, const QByteArray &bmp);
    void moveTask(int from, int to);
    void removeTask(int task);
    // The lesson renumbered: new task i is old task order[i - 1]. Tasks left out are deleted.
    void reorder(const QList<int> &order);

    // The message that refuses changing this lesson (its folder is a link, or is reached through
    // one, or is missing), or an empty text when it may be changed.
    QString editProblem() const;

    // The folder the last renumbering built in, beside the lesson (and the old lesson
    // afterwards); each renumbering makes a fresh one. Empty before the first.
    QString stagingFolder() const { return m_stage; }
    // A lesson folder left parked by a renumbering cut short between its renames is put back
    // under its own name; true when that happened. Only a real folder of the teacher's own under
    // a staging name is taken, never a link; staging folders such a renumbering left behind are
    // removed.
    static bool recover(const QString &lessonDir, FileLayer &layer = FileLayer::standard());

private:
    QString existing(int task, const QString &extension) const;
    QString target(int task, const QString &extension) const;
    void checkTask(int task) const;
    void writeOver(int task, const QString &extension, const QByteArray &bytes);
    void requireEditable() const;

    QString m_dir;
    FileLayer &m_layer;
    QString m_base;
    QString m_stage;
};

} // namespace edit
