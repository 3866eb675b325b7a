// The Lessons page: the lessons of the base folder, the selected lesson's tasks, the selected
// task's picture and question sound, and every finding of the checker with its fix.
#pragma once

#include "platform/seams.h"
#include "teacher/lessons/checker.h"

#include <QWidget>

#include <functional>

class LessonList;
class TaskStatusTable;
class QLabel;
class QPushButton;
class QSplitter;
class QTableWidget;

class LessonsView : public QWidget
{
    Q_OBJECT
public:
    // `sound` plays the question sounds; `soundDeviceMissing` tells, after a sound was asked
    // for, whether it could not be heard for want of an audio device.
    LessonsView(SoundOutput &sound, std::function<bool()> soundDeviceMissing, QWidget *parent = nullptr);

    void setReport(const check::BaseReport &report);
    const check::BaseReport &report() const { return m_report; }

    LessonList *lessonList() const { return m_lessons; }
    TaskStatusTable *taskTable() const { return m_tasks; }
    QTableWidget *findingsTable() const { return m_findings; }
    QLabel *pictureLabel() const { return m_picture; }
    QLabel *soundStatus() const { return m_soundStatus; }
    QLabel *summary() const { return m_summary; }

    void selectLesson(int row);
    // Plays the selected task's question sound.
    void playSelected();

signals:
    // The selected lesson changed (its row in the menu, -1 for none).
    void lessonSelected(int row);

private:
    void setUpControls();
    QSplitter *splitPanes();
    void showLesson(int row);
    void showTask(const check::TaskInfo *task);
    void fillFindings();
    void findingActivated(int row);

    SoundOutput &m_sound;
    std::function<bool()> m_soundDeviceMissing;
    check::BaseReport m_report;
    QList<check::Finding> m_shownFindings;

    LessonList *m_lessons;
    TaskStatusTable *m_tasks;
    QTableWidget *m_findings;
    QLabel *m_picture;
    QLabel *m_pictureCaption;
    QLabel *m_soundStatus;
    QLabel *m_summary;
    QPushButton *m_play;
};
