// The editor page's tasks of the chosen lesson: their list (new, up, down, delete, and a button
// to try the lesson in the quiz) and the chosen task's text, its last line marked as the answer
// the grid shows.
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
    // chosen at all; `baseDir`: the base folder it is in), its first task chosen.
    void openLesson(const QString &folder, bool lessonChosen, const QString &baseDir = {});
    // The task list read again, `select` chosen.
    void refresh(int select);

    int currentTask() const;
    void selectTask(int task);
    edit::LessonTasks *lessonTasks() const { return m_tasks.get(); }

signals:
    // The task whose sound and picture the page shows: 0 while none is (or a new one is typed).
    void taskChosen(int task);
    // A change went to disk.
    void changed();
    // "Попробовать в викторине" was pressed.
    void tryRequested();

private:
    void buildList(QWidget *page);
    void buildText(QWidget *page);
    void showTask();
    void markAnswerLine();
    void textEdited();
    void newTask();
    void saveText();
    void moveTask(int by);
    void removeTask();
    void finishStep(bool done, int select);

    QWidget *m_page;
    std::unique_ptr<edit::LessonTasks> m_tasks;
    bool m_newTask = false;
    QString m_lastGoodText;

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
