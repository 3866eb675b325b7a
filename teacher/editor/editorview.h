// The lesson editor page of the teacher's window: the lesson list, the tasks of the chosen
// lesson, the text of the chosen task with its answer line marked, its sound (record, import,
// speak, play) and picture (import, paste, preview), the checker's findings for the lesson, and
// a button that starts the quiz on this base folder. Every change goes to disk at once through
// the editing library; this page only reads the controls and shows what came back.
#pragma once

#include "teacher/edit/recorder.h"

#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class SoundOutput;

namespace edit {
class LessonTasks;
class Menu;
} // namespace edit

class EditorView : public QWidget
{
    Q_OBJECT
public:
    // The checker's findings for one lesson (menu line), one text each.
    using FindingsSource = std::function<QStringList(const QString &baseDir, const QString &menuLine)>;

    explicit EditorView(SoundOutput &sound, QWidget *parent = nullptr);
    ~EditorView() override;

    void openBase(const QString &baseDir);
    void setFindingsSource(FindingsSource source) { m_findingsSource = std::move(source); }
    // The quiz program "try it" starts; beside this program unless a test says otherwise.
    void setQuizProgram(const QString &path) { m_quizProgram = path; }

    int currentLesson() const;
    int currentTask() const;
    void selectLesson(int row);
    void selectTask(int task);
    QString lessonFolder() const;

    // Picture preview size: the quiz's picture area, at a scale that fits this page.
    static QSize previewSize();

signals:
    // Something was written to the base folder (the checker's page may want to look again).
    void changed();

private:
    QWidget *buildLessonColumn();
    QWidget *buildTaskColumn();
    QWidget *buildTaskEditor();

    void refreshLessons(int select);
    void refreshTasks(int select);
    void showTask();
    void showFindings();
    void markAnswerLine();
    void textEdited();
    void showMessage(const QString &text);
    // Runs an editing step; a failure becomes a message box and the lists are read again.
    void guarded(const std::function<void()> &step);

    void createLesson();
    void renameLesson();
    void moveLesson(int by);
    void removeLesson();
    void newTask();
    void saveText();
    void moveTask(int by);
    void removeTask();
    void toggleRecording();
    void playSound();
    void importSound();
    void speakText();
    void importPicture();
    void pastePicture();
    void tryLesson();
    void saveSound(const QByteArray &wav);
    void savePicture(const QImage &image);
    QString askLessonName(const QString &title, const QString &start);

    SoundOutput &m_sound;
    QString m_base;
    std::unique_ptr<edit::Menu> m_menu;
    std::unique_ptr<edit::LessonTasks> m_tasks;
    bool m_newTask = false;
    QString m_lastGoodText;
    FindingsSource m_findingsSource;
    QString m_quizProgram;
    edit::Recorder m_recorder;
    QTimer m_meter;

    QListWidget *m_lessonList;
    QListWidget *m_taskList;
    QPlainTextEdit *m_text;
    QLabel *m_answer;
    QLabel *m_message;
    QPushButton *m_save;
    QPushButton *m_record;
    QProgressBar *m_level;
    QLabel *m_soundInfo;
    QLabel *m_picture;
    QListWidget *m_findings;
    QList<QWidget *> m_lessonOnly;
    QList<QWidget *> m_taskOnly;
};
