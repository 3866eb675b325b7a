#include "teacher/editor/mediapanel.h"

#include "lessonbase/questionpicture.h"
#include "platform/widgets/accessiblenames.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/handlers.h"
#include "platform/ioerror.h"
#include "platform/seams.h"
#include "sound/playable.h"
#include "teacher/editor/editorparts.h"
#include "teacher/editor/loudness.h"
#include "teacher/editor/pictureimport.h"
#include "teacher/editor/sound.h"
#include "teacher/editor/tasks.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString soundSubject = QStringLiteral("Звук вопроса");
} // namespace

MediaPanel::MediaPanel(SoundOutput &sound, QWidget *parent) : QWidget(parent), m_sound(sound)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(buildSoundBox());
    column->addWidget(buildPictureBox());

    m_meter.setInterval(50);
    connect(&m_meter, &QTimer::timeout, this, [this] {
        m_level->setValue(int(m_recorder.level() * 100));
        m_soundInfo->setText(QStringLiteral("Идёт запись: %1 с").arg(m_recorder.seconds(), 0, 'f', 1));
    });
    showTask(nullptr, 0);
}

QWidget *MediaPanel::buildSoundBox()
{
    auto *box = new QGroupBox(soundSubject, this);
    auto *row = new QHBoxLayout(box);
    m_record = edit::button(QStringLiteral("Записать"), "record", box, QKeySequence(Qt::CTRL | Qt::Key_R));
    auto *play = edit::button(QStringLiteral("Прослушать"), "play", box, QKeySequence(Qt::CTRL | Qt::Key_L));
    auto *import = edit::button(QStringLiteral("Из файла..."), "importSound", box, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_W));
    auto *speak = edit::button(QStringLiteral("Озвучить текст"), "speak", box, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T));
    m_level = new QProgressBar(box);
    m_level->setObjectName(QStringLiteral("level"));
    m_level->setRange(0, 100);
    m_level->setTextVisible(false);
    m_level->setMaximumWidth(120);
    m_level->setAccessibleName(QStringLiteral("Громкость записи"));
    for (QPushButton *b : {m_record, play, import, speak})
        row->addWidget(b);
    nameInContext(soundSubject, {m_record, play, import, speak});
    row->addWidget(m_level);
    m_soundInfo = new QLabel(box);
    m_soundInfo->setObjectName(QStringLiteral("soundInfo"));
    row->addWidget(m_soundInfo, 1);
    connect(m_record, &QPushButton::clicked, this, &MediaPanel::toggleRecording);
    connect(play, &QPushButton::clicked, this, &MediaPanel::playSound);
    connect(import, &QPushButton::clicked, this, &MediaPanel::importSound);
    connect(speak, &QPushButton::clicked, this, &MediaPanel::speakText);
    m_needTask += {m_record, play, import, speak};
    return box;
}

QWidget *MediaPanel::buildPictureBox()
{
    auto *box = new QGroupBox(QStringLiteral("Картинка (так её увидит ученик, в уменьшенном виде)"), this);
    auto *column = new QVBoxLayout(box);
    m_picture = new QLabel(box);
    m_picture->setObjectName(QStringLiteral("picture"));
    m_picture->setFixedSize(previewSize());
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setFrameShape(QFrame::Box);
    m_picture->setAccessibleName(QStringLiteral("Картинка задания"));
    column->addWidget(m_picture);
    auto *row = new QHBoxLayout;
    auto *import = edit::button(QStringLiteral("Из файла..."), "importPicture", box, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I));
    auto *paste = edit::button(QStringLiteral("Вставить"), "pastePicture", box, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V));
    nameInContext(QStringLiteral("Картинка"), {import, paste});
    row->addWidget(import);
    row->addWidget(paste);
    row->addStretch();
    column->addLayout(row);
    connect(import, &QPushButton::clicked, this, &MediaPanel::importPicture);
    connect(paste, &QPushButton::clicked, this, &MediaPanel::pastePicture);
    m_needTask += {import, paste};
    return box;
}

QSize MediaPanel::previewSize()
{
    return picture::largestShown / 4;
}

void MediaPanel::showTask(edit::LessonTasks *tasks, int task)
{
    m_tasks = tasks;
    m_task = tasks ? task : 0;
    for (QPushButton *b : std::as_const(m_needTask))
        b->setEnabled(m_task >= 1);
    if (!m_recorder.recording())
        showSound();
    showPicture();
}

void MediaPanel::showSound()
{
    m_soundInfo->setText(m_task >= 1 ? edit::soundSummary(m_tasks->soundFile(m_task)) : QString());
}

void MediaPanel::showPicture()
{
    QPixmap preview;
    if (m_task >= 1 && !m_tasks->pictureFile(m_task).isEmpty()) {
        // Decoded as the quiz decodes it, so a picture the quiz would leave blank is blank here too
        // (and one too large to decode within bounds is not shown); the quiz stretches it over its
        // whole picture area.
        QImage image;
        try {
            image = picture::lookAt(m_tasks->pictureFile(m_task)).image; // within bounds, whatever the file
        } catch (const AppError &) {
        }
        if (!image.isNull())
            preview = QPixmap::fromImage(image.scaled(previewSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    m_picture->setPixmap(preview);
    if (preview.isNull())
        m_picture->setText(m_task >= 1 ? QStringLiteral("Картинки нет") : QString());
}

void MediaPanel::setRecordButton(const QString &text)
{
    m_record->setText(text);
    m_record->setAccessibleName(nameInContext(soundSubject, text));
    m_record->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
}

void MediaPanel::toggleRecording()
{
    if (m_task < 1)
        return;
    if (!m_recorder.recording()) {
        runHandler([&] { m_recorder.start(); });
        if (m_recorder.recording()) {
            setRecordButton(QStringLiteral("Стоп"));
            m_meter.start();
        }
        return;
    }
    m_meter.stop();
    m_level->setValue(0);
    setRecordButton(QStringLiteral("Записать"));
    const edit::MonoSound sound = m_recorder.stop();
    if (sound.samples.isEmpty()) {
        m_soundInfo->setText(QStringLiteral("Ничего не записалось: микрофон молчал. Звук не изменён."));
        return;
    }
    if (saveSound(sound))
        m_soundInfo->setText(QStringLiteral("Записано %1 с").arg(sound.seconds(), 0, 'f', 1));
}

void MediaPanel::playSound()
{
    // A sound is held whole while it plays; the summary beside the button says why a larger one is not.
    if (m_task >= 1 && QFileInfo(m_tasks->soundFile(m_task)).size() <= largestPlayedFile)
        m_sound.golos(m_tasks->soundFile(m_task));
}

void MediaPanel::importSound()
{
    if (m_task < 1)
        return;
    const QString path = dialogs::openFile(this, soundSubject, edit::soundFileFilter());
    if (path.isEmpty())
        return;
    edit::MonoSound sound;
    if (runHandler([&] { sound = edit::importSound(path); }))
        saveSound(sound);
}

void MediaPanel::speakText()
{
    if (m_task < 1)
        return;
    // The question is spoken: the hint lines when there are any, else the answer itself.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    edit::MonoSound sound;
    const bool spoken = runHandler([&] {
        QStringList lines = m_tasks->lines(m_task);
        if (lines.size() > 1)
            lines.removeLast();
        sound = edit::speak(lines.join(u' '));
    });
    QApplication::restoreOverrideCursor();
    if (spoken)
        saveSound(sound);
}

bool MediaPanel::saveSound(const edit::MonoSound &sound)
{
    // Every question goes to the lesson at one loudness, whichever way it was made.
    edit::MonoSound levelled;
    if (!runHandler([&] { levelled = edit::levelQuestion(sound); }))
        return false;
    if (const QString note = edit::levellingNote(); !note.isEmpty())
        dialogs::inform(this, soundSubject, note);
    // The page reads the task again when told, and this panel with it.
    if (!runHandler([&] { m_tasks->setSound(m_task, edit::toWav(levelled)); }))
        return false;
    emit changed();
    return true;
}

void MediaPanel::savePicture(const QImage &image)
{
    if (runHandler([&] { m_tasks->setPicture(m_task, edit::toBmp(edit::fitForQuiz(image))); }))
        emit changed();
}

void MediaPanel::importPicture()
{
    if (m_task < 1)
        return;
    const QString path = dialogs::openFile(this, QStringLiteral("Картинка"), edit::pictureFileFilter());
    if (path.isEmpty())
        return;
    QImage image;
    if (runHandler([&] { image = edit::importPicture(path); }))
        savePicture(image);
}

void MediaPanel::pastePicture()
{
    if (m_task < 1)
        return;
    const QImage image = QApplication::clipboard()->image();
    if (image.isNull()) {
        dialogs::inform(this, QStringLiteral("Вставить картинку"),
                        QStringLiteral("В буфере обмена нет картинки. Скопируйте её в другой программе."));
        return;
    }
    savePicture(image);
}
