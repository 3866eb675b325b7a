// The editor page's tasks of the chosen lesson: their list (new, up, down, delete, and a button
// to try the lesson in the quiz) and the chosen task's text, its last line marked as the answer
// the grid shows. Typed text is never lost: it is saved as the teacher leaves the task (another
// task, a step on the task or the lesson, another page, closing), and until then the task is
// marked unsaved; text that cannot be saved keeps the teacher on the task and says why.
#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QGroupBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace edit {
struct Dropped;
class History;
class LessonTasks;
}

// The list and the text are two boxes the page places apart; both are made on `page`.
class TaskPanel : public QObject
{
    Q_OBJECT
public:
    explicit TaskPanel(QWidget *page);
    ~TaskPanel() override;

    QGroupBox *listBox() const { return m_listBox; }
    QWidget *textBox() const { return m_textBox; }

    // The lesson in `folder` (empty: none to edit; `lessonChosen`: whether a menu line is
    // chosen at all; `baseDir`: the base folder it is in), its first task chosen. Text not kept
    // before is dropped: the page keeps it first (keepText).
    void openLesson(const QString &folder, bool lessonChosen, const QString &baseDir = {});
    // The task list read again, `select` chosen; text being typed in that task stays as typed.
    void refresh(int select);

    // Where the steps on the tasks go, to be undone.
    void setHistory(edit::History *history) { m_history = history; }

    int currentTask() const;
    // Whether a new task's text is being typed (it becomes a task once kept).
    bool typingNewTask() const { return m_newTask; }
    void selectTask(int task);
    edit::LessonTasks *lessonTasks() const { return m_tasks.get(); }

    // Whether the text shown differs from the task's file (or a new task's text was typed).
    bool textUnsaved() const;
    // Saves the typed text when it differs from the file. False when it could not be saved,
    // with the reason in `why` (and nothing changed); true when there was nothing to save.
    bool keepText(QString *why);
    // The same, the reason shown in the error box.
    bool keepText();
    // The number the text being typed belongs to (a new task's: the next one), 0 when none.
    int typedTask() const;

signals:
    // The task whose sound and picture the page shows: 0 while none is (or a new one is typed).
    void taskChosen(int task);
    // A change went to disk.
    void changed();
    // "Попробовать в викторине" was pressed (the text kept first).
    void tryRequested();
    // A file or a picture was dropped on task `task` (chosen first).
    void dropped(int task, const edit::Dropped &what);
    void textUnsavedChanged(bool unsaved);
    // A line for the window's status bar.
    void status(const QString &text);

private:
    void buildList(QWidget *page);
    void buildText(QWidget *page);
    void fillList();
    void rowChosen(int row);
    void showTask(int task);
    void markAnswerLine();
    void textEdited();
    void updateMark();
    void newTask();
    void saveText();
    void moveTask(int by);
    void removeTask();
    void finishStep(bool done, int select);
    bool eventFilter(QObject *watched, QEvent *event) override;

    QWidget *m_page;
    std::unique_ptr<edit::LessonTasks> m_tasks;
    QString m_base;
    edit::History *m_history = nullptr;
    // The task shown in the text box (0: none), or a new one being typed.
    int m_shown = 0;
    bool m_newTask = false;
    QString m_savedText;
    QString m_lastGoodText;
    bool m_wasUnsaved = false;

    QGroupBox *m_listBox;
    QWidget *m_textBox;
    QListWidget *m_list;
    QPushButton *m_add;
    QPushButton *m_try;
    QList<QPushButton *> m_needTask;
    QPlainTextEdit *m_text;
    QLabel *m_answer;
    QLabel *m_message;
    QPushButton *m_save;
};
