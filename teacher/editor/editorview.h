// The lesson editor page of the teacher's window, three panels side by side: the lessons with
// the checker's findings (LessonPanel), the tasks of the chosen lesson and the chosen task's
// text (TaskPanel), its sound and picture (MediaPanel). Every change goes to disk at once
// through the editing library; the panels only read their controls and show what came back.
#pragma once

#include "teacher/editor/lessonpanel.h"

#include <QWidget>

class MediaPanel;
class SoundOutput;
class TaskPanel;

class EditorView : public QWidget
{
    Q_OBJECT
public:
    using FindingsSource = LessonPanel::FindingsSource;

    explicit EditorView(SoundOutput &sound, QWidget *parent = nullptr);

    void openBase(const QString &baseDir);
    void setFindingsSource(FindingsSource source) { m_lessons->setFindingsSource(std::move(source)); }
    // The quiz program "try it" starts; beside this program unless a test says otherwise.
    void setQuizProgram(const QString &path) { m_quizProgram = path; }

    int currentLesson() const;
    int currentTask() const;
    void selectLesson(int row);
    void selectTask(int task);
    QString lessonFolder() const;

signals:
    // Something was written to the base folder (the checker's page may want to look again).
    void changed();

private:
    void tryLesson();

    QString m_base;
    QString m_quizProgram;
    LessonPanel *m_lessons;
    TaskPanel *m_tasks;
    MediaPanel *m_media;
};
