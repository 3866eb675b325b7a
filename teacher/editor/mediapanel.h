// The editor page's sound and picture of the chosen task: the question's sound (record with a
// level meter, play, from a file, spoken from the text, removed) with whether it is there and
// how long, and its picture (from a file, pasted, removed) as the pupil will see it, made small.
// Sound and picture files can also be dropped on the panel.
#pragma once

#include "teacher/editor/recorder.h"

#include <QTimer>
#include <QWidget>

#include <functional>

class QByteArray;
class QImage;
class QLabel;
class QProgressBar;
class QPushButton;
class SoundOutput;

namespace edit {
struct Dropped;
class History;
class LessonTasks;
struct MonoSound;
}

class MediaPanel : public QWidget
{
    Q_OBJECT
public:
    explicit MediaPanel(SoundOutput &sound, QWidget *parent = nullptr);

    // Task `task` of `tasks` (no task: 0, or no lesson: null); `typingNew`: a new task's text is
    // being typed, which the panel's steps keep first and then work on.
    void showTask(edit::LessonTasks *tasks, int task, bool typingNew = false);
    // Where the steps on the sound and picture go, to be undone; the base folder they are in.
    void setHistory(edit::History *history) { m_history = history; }
    void setBase(const QString &baseDir) { m_base = baseDir; }
    // Asked before every step on the task (the page keeps the typed text first); a step goes
    // ahead only when it answers true.
    void setBeforeStep(std::function<bool()> check) { m_beforeStep = std::move(check); }
    // What was dropped on the task, taken as its sound or picture.
    void take(const edit::Dropped &what);

    // Picture preview size: the quiz's picture area, at a scale that fits this page.
    static QSize previewSize();

signals:
    // A new sound or picture went to disk.
    void changed();
    // A line for the window's status bar.
    void status(const QString &text);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    QWidget *buildSoundBox();
    QWidget *buildPictureBox();
    void showSound();
    void showPicture();
    bool mayStep();
    void toggleRecording();
    void setRecordButton(const QString &text);
    void playSound();
    void importSound();
    void importSoundFile(const QString &path);
    void speakText();
    void removeSound();
    void importPicture();
    void importPictureFile(const QString &path);
    void pastePicture();
    void removePicture();
    // `how` for the status line ("записан"), `step` as the history names it.
    bool saveSound(const edit::MonoSound &sound, const QString &how, const QString &step);
    void savePicture(const QImage &image, const QString &how, const QString &step);
    void removeMedia(int part);

    SoundOutput &m_sound;
    edit::LessonTasks *m_tasks = nullptr;
    edit::History *m_history = nullptr;
    QString m_base;
    int m_task = 0;
    std::function<bool()> m_beforeStep;
    edit::Recorder m_recorder;
    QTimer m_meter;
    bool m_typingNew = false;
    QPushButton *m_record = nullptr;
    QPushButton *m_play = nullptr;
    QPushButton *m_removeSound = nullptr;
    QPushButton *m_removePicture = nullptr;
    QProgressBar *m_level = nullptr;
    QLabel *m_soundInfo = nullptr;
    QLabel *m_picture = nullptr;
    QList<QPushButton *> m_needTask;
};
