// The editor page's sound and picture of the chosen task: the question's sound (record with a
// level meter, play, from a file, spoken from the text) with whether it is there and how long,
// and its picture (from a file, pasted) as the pupil will see it, made small.
#pragma once

#include "teacher/editor/recorder.h"

#include <QTimer>
#include <QWidget>

class QByteArray;
class QImage;
class QLabel;
class QProgressBar;
class QPushButton;
class SoundOutput;

namespace edit {
class LessonTasks;
}

class MediaPanel : public QWidget
{
    Q_OBJECT
public:
    explicit MediaPanel(SoundOutput &sound, QWidget *parent = nullptr);

    // Task `task` of `tasks` (no task: 0, or no lesson: null).
    void showTask(edit::LessonTasks *tasks, int task);

    // Picture preview size: the quiz's picture area, at a scale that fits this page.
    static QSize previewSize();

signals:
    // A new sound or picture went to disk.
    void changed();

private:
    QWidget *buildSoundBox();
    QWidget *buildPictureBox();
    void showSound();
    void showPicture();
    void toggleRecording();
    void setRecordButton(const QString &text);
    void playSound();
    void importSound();
    void speakText();
    void importPicture();
    void pastePicture();
    bool saveSound(const edit::MonoSound &sound);
    void savePicture(const QImage &image);

    SoundOutput &m_sound;
    edit::LessonTasks *m_tasks = nullptr;
    int m_task = 0;
    edit::Recorder m_recorder;
    QTimer m_meter;
    QPushButton *m_record = nullptr;
    QProgressBar *m_level = nullptr;
    QLabel *m_soundInfo = nullptr;
    QLabel *m_picture = nullptr;
    QList<QPushButton *> m_needTask;
};
