// The lesson editor page of the teacher's window, three columns side by side (a splitter the
// teacher can move, its widths kept as what the columns show changes): the lessons with the
// checker's findings (LessonPanel), the tasks of the chosen lesson and the chosen task's text
// (TaskPanel), its sound and picture (MediaPanel). Every change goes to disk at once through the
// editing library; the panels only read their controls and show what came back. Text being
// typed is kept before anything else happens on the page, and the window asks before it leaves.
#pragma once

#include "teacher/editor/lessonpanel.h"

#include <QWidget>

namespace edit {
class History;
struct Place;
}

class MediaPanel;
class QSplitter;
class SoundOutput;
class TaskPanel;
class WholeLessons;

class EditorView : public QWidget
{
    Q_OBJECT
public:
    using FindingsSource = LessonPanel::FindingsSource;

    // `history`: where the editing steps are kept for undo (the window's, one per base folder).
    EditorView(SoundOutput &sound, edit::History *history, QWidget *parent = nullptr);

    void openBase(const QString &baseDir);
    void setFindingsSource(FindingsSource source) { m_lessons->setFindingsSource(std::move(source)); }
    // The quiz program "try it" starts; beside this program unless a test says otherwise.
    void setQuizProgram(const QString &path) { m_quizProgram = path; }

    int currentLesson() const;
    int currentTask() const;
    void selectLesson(int row);
    void selectTask(int task);
    QString lessonFolder() const;
    QSplitter *columns() const { return m_columns; }
    // Whole lessons at once: from a list, a folder, a vocabulary file, an archive; to an archive.
    WholeLessons *wholeLessons() const { return m_whole; }

    // Whether a task's text was typed and not saved yet.
    bool textUnsaved() const;
    // Saves the typed text; false (the reason in the error box, the text still there) when it
    // cannot be saved. The window calls it before it leaves the page or the base folder.
    bool keepText();
    // The same, the reason in `why` rather than in the error box.
    bool keepText(QString *why);
    // Before the window closes: the text saved, or, when it cannot be, the teacher asked
    // whether to close without it. False: stay open.
    bool mayClose();

signals:
    // Something was written to the base folder (the checker's page may want to look again).
    void changed();
    void textUnsavedChanged(bool unsaved);
    // A line for the window's status bar.
    void status(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void tryLesson();
    // After a step was undone or done again: the page read again, at the step's place.
    void showPlace(const edit::Place &place);

    QString m_base;
    QString m_quizProgram;
    edit::History *m_history;
    LessonPanel *m_lessons;
    TaskPanel *m_tasks;
    MediaPanel *m_media;
    WholeLessons *m_whole;
    QSplitter *m_columns;
    QWidget *m_taskBox;
    QWidget *m_textField;
};
