// The tasks of one lesson: number, the answer as the grid shows it, and whether the question's
// sound and picture are there and usable.
#pragma once

#include "teacher/lessons/checker.h"

#include <QTableWidget>

class TaskStatusTable : public QTableWidget
{
    Q_OBJECT
public:
    enum Column { NumberColumn, AnswerColumn, SoundColumn, PictureColumn, ColumnCount };

    explicit TaskStatusTable(QWidget *parent = nullptr);

    void setTasks(const QList<check::TaskInfo> &tasks);
    const QList<check::TaskInfo> &tasks() const { return m_tasks; }
    // The selected task, or nullptr.
    const check::TaskInfo *currentTask() const;
    void selectTask(int number);

    static QString soundText(check::FileState state);
    static QString pictureText(const check::TaskInfo &task);

signals:
    void taskChosen(const check::TaskInfo *task); // the selection moved (nullptr: none)
    void playRequested();                          // double-click or Enter on a row

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QList<check::TaskInfo> m_tasks;
};
