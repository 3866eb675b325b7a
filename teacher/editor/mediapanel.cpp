/*
 * Shows the sound and picture of one task and lets the teacher record, import, synthesize, paste,
 * drop or remove them. showTask sets the task that the rest works on. Each action that changes the
 * task first asks mayStep, then gets its sound or image, and ends in saveSound, savePicture or
 * removeMedia. Those run a SetMediaStep through the history, so the change can be undone, and then
 * emit changed and status. The recorder, its meter timer and the record button change state
 * together in toggleRecording.
 */
#include "teacher/editor/mediapanel.h"

#include "lessonbase/questionpicture.h"
#include "platform/ioerror.h"
#include "platform/seams.h"
#include "platform/widgets/accessiblenames.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/handlers.h"
#include "sound/playable.h"
#include "teacher/editor/dropped.h"
#include "teacher/editor/editorparts.h"
#include "teacher/editor/history.h"
#include "teacher/editor/import/taskdraft.h"
#include "teacher/editor/loudness/loudness.h"
#include "teacher/editor/pictureimport.h"
#include "teacher/editor/sound.h"
#include "teacher/editor/speechvoice.h"
#include "teacher/editor/steps.h"
#include "teacher/editor/tasks.h"

#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString soundSubject = QStringLiteral("Звук вопроса");
const QString pictureSubject = QStringLiteral("Картинка");
// Keys under which the last used folder is remembered, kept apart so that choosing a picture does
// not move the next sound dialog to another folder.
const QString soundKind = QStringLiteral("sound");
const QString pictureKind = QStringLiteral("picture");
} // namespace

MediaPanel::MediaPanel(SoundOutput &sound, QWidget *parent) : QWidget(parent), m_sound(sound)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(buildSoundBox());
    column->addWidget(buildPictureBox());
    // Without this Qt would send the panel neither dragEnterEvent nor dropEvent.
    setAcceptDrops(true);

    // Twenty updates a second while recording. toggleRecording starts the timer only once the
    // recorder runs and stops it before writing its own text, since each tick overwrites the
    // label.
    m_meter.setInterval(50);
    connect(&m_meter, &QTimer::timeout, this, [this] {
        // Scales the level to the bar's range of 0 to 100: a level of 0.5 shows as 50.
        m_level->setValue(int(m_recorder.level() * 100));
        m_soundInfo->setText(QStringLiteral("Идёт запись: %1 с. «Стоп» (Ctrl+R) заканчивает её.").arg(m_recorder.seconds(), 0, 'f', 1));
    });
    // Starts with no task, so the buttons are disabled. Both boxes must be built by now, because
    // showTask writes to their buttons and labels.
    showTask(nullptr, 0);
}

QWidget *MediaPanel::buildSoundBox()
{
    auto *box = new QGroupBox(soundSubject, this);
    auto *grid = new QGridLayout(box);
    m_record = edit::button(QStringLiteral("Записать"), "record", box, QKeySequence(Qt::CTRL | Qt::Key_R));
    // The button says "Стоп" while recording; it is as wide as the wider of its two texts, so
    // nothing beside it moves.
    m_record->setMinimumWidth(qMax(m_record->sizeHint().width(), m_record->fontMetrics().horizontalAdvance(QStringLiteral("Стоп")) + 24));
    auto *play = edit::button(QStringLiteral("Прослушать"), "play", box, QKeySequence(Qt::CTRL | Qt::Key_L));
    m_play = play;
    auto *import = edit::button(QStringLiteral("Из файла..."), "importSound", box, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_W));
    auto *speak = edit::button(QStringLiteral("Озвучить текст"), "speak", box, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T));
    m_removeSound = edit::button(QStringLiteral("Убрать звук"), "removeSound", box);
    // Two to a row: the column stays narrow enough for a small screen with the history beside it.
    grid->addWidget(m_record, 0, 0);
    grid->addWidget(play, 0, 1);
    grid->addWidget(import, 1, 0);
    grid->addWidget(speak, 1, 1);
    grid->addWidget(m_removeSound, 2, 0);
    // Both boxes have a button that says "Из файла...", so each gets an accessible name that
    // includes its box's subject and a screen reader can tell them apart.
    nameInContext(soundSubject, {m_record, play, import, speak, m_removeSound});

    auto *levelCaption = new QLabel(QStringLiteral("Громкость записи:"), box);
    m_level = new QProgressBar(box);
    m_level->setObjectName(QStringLiteral("level"));
    m_level->setRange(0, 100);
    m_level->setTextVisible(false);
    m_level->setAccessibleName(QStringLiteral("Громкость записи"));
    m_level->setAccessibleDescription(QStringLiteral("Насколько громко слышит микрофон, пока идёт запись"));
    m_level->setToolTip(m_level->accessibleDescription());
    m_level->setMaximumHeight(m_level->fontMetrics().height());
    levelCaption->setBuddy(m_level);
    auto *levelRow = new QHBoxLayout;
    levelRow->addWidget(levelCaption);
    levelRow->addWidget(m_level, 1);
    grid->addLayout(levelRow, 3, 0, 1, 2);

    m_soundInfo = new QLabel(box);
    m_soundInfo->setObjectName(QStringLiteral("soundInfo"));
    m_soundInfo->setWordWrap(true);
    m_soundInfo->setTextFormat(Qt::PlainText);
    grid->addWidget(m_soundInfo, 4, 0, 1, 2);
    connect(m_record, &QPushButton::clicked, this, &MediaPanel::toggleRecording);
    connect(play, &QPushButton::clicked, this, &MediaPanel::playSound);
    connect(import, &QPushButton::clicked, this, &MediaPanel::importSound);
    connect(speak, &QPushButton::clicked, this, &MediaPanel::speakText);
    connect(m_removeSound, &QPushButton::clicked, this, &MediaPanel::removeSound);
    // showTask enables and disables the buttons in this list. A new button that works on the task
    // has to be added here or in buildPictureBox, or it stays enabled with no task shown.
    m_needTask += {m_record, play, import, speak, m_removeSound};
    return box;
}

QWidget *MediaPanel::buildPictureBox()
{
    auto *box = new QGroupBox(QStringLiteral("Картинка (так её увидит ученик, в уменьшенном виде)"), this);
    auto *row = new QHBoxLayout(box);
    m_picture = new QLabel(box);
    m_picture->setObjectName(QStringLiteral("picture"));
    // The size is fixed, so the panel does not shift when a picture gives way to text or to
    // another picture.
    m_picture->setFixedSize(previewSize());
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setFrameShape(QFrame::Box);
    m_picture->setAccessibleName(QStringLiteral("Картинка задания"));
    m_picture->setToolTip(QStringLiteral("Картинку можно перетащить сюда из файлового менеджера или браузера"));
    row->addWidget(m_picture);
    auto *buttons = new QVBoxLayout;
    auto *import = edit::button(QStringLiteral("Из файла..."), "importPicture", box, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I));
    auto *paste = edit::button(QStringLiteral("Вставить"), "pastePicture", box, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V));
    m_removePicture = edit::button(QStringLiteral("Убрать картинку"), "removePicture", box);
    nameInContext(pictureSubject, {import, paste, m_removePicture});
    for (QPushButton *b : {import, paste, m_removePicture})
        buttons->addWidget(b);
    buttons->addStretch();
    row->addLayout(buttons);
    row->addStretch();
    connect(import, &QPushButton::clicked, this, &MediaPanel::importPicture);
    connect(paste, &QPushButton::clicked, this, &MediaPanel::pastePicture);
    connect(m_removePicture, &QPushButton::clicked, this, &MediaPanel::removePicture);
    m_needTask += {import, paste, m_removePicture};
    return box;
}

// A sixth of the largest shown size on each side, rounded to whole pixels by QSize: a side of 100
// would become 17. The label and the scaled preview both use it, so the picture fills the label.
QSize MediaPanel::previewSize()
{
    return picture::largestShown / 6;
}

// Tasks count from 1, and 0 means that none is shown. The pointer is kept and used by later
// clicks, so it must stay valid until the next call; a null one forces the task to 0, which keeps
// the other methods from using it.
void MediaPanel::showTask(edit::LessonTasks *tasks, int task, bool typingNew)
{
    m_tasks = tasks;
    m_task = tasks ? task : 0;
    // A task still being typed gets its sound and picture as well: its text is kept first.
    m_typingNew = tasks && typingNew;
    // A task still being typed has no stored sound or picture, so playing and removing stay off
    // while the buttons that add something are on. With a stored task everything is enabled here,
    // and the two remove buttons are then narrowed to the files that exist.
    for (QPushButton *b : std::as_const(m_needTask))
        b->setEnabled(m_task >= 1 || (m_typingNew && b != m_play && b != m_removeSound && b != m_removePicture));
    if (m_task >= 1) {
        m_removeSound->setEnabled(!m_tasks->soundFile(m_task).isEmpty());
        m_removePicture->setEnabled(!m_tasks->pictureFile(m_task).isEmpty());
    }
    // During a recording the label belongs to the meter timer, which shows the running time, so
    // the summary of the stored sound must not replace it.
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
        // A picture that cannot be read leaves the image null, and the label then says that there
        // is no picture instead of an error appearing each time the task is shown.
        try {
            image = picture::lookAt(m_tasks->pictureFile(m_task)).image; // within bounds, whatever the file
        } catch (const AppError &) {
        }
        if (!image.isNull())
            preview = QPixmap::fromImage(image.scaled(previewSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    // A QLabel holds either a pixmap or a text, and setting one drops the other. The pixmap
    // therefore goes first, and the text is set only when there is no preview.
    m_picture->setPixmap(preview);
    if (preview.isNull())
        m_picture->setText(m_task >= 1 ? QStringLiteral("Картинки нет") : QString());
}

// Tells whether there is a stored task to change, first letting m_beforeStep keep the text being
// typed. It can change m_task through showTask, so callers must ask it before they read m_task or
// the task's files.
bool MediaPanel::mayStep()
{
    if (m_task < 1 && !m_typingNew)
        return false;
    // Keeping the text may make the task being typed a task of the lesson, and this its panel.
    if (m_beforeStep && !m_beforeStep())
        return false;
    // Read again after m_beforeStep: if the typed text became a task, the number is now 1 or more.
    // If it is still 0 there is nothing to attach a sound or picture to, and the teacher is told
    // to type the text first.
    if (m_task < 1)
        emit status(QStringLiteral("Сначала введите текст задания: последняя строка — ответ."));
    return m_task >= 1;
}

void MediaPanel::setRecordButton(const QString &text)
{
    m_record->setText(text);
    m_record->setAccessibleName(nameInContext(soundSubject, text));
    // QAbstractButton::setText replaces the shortcut with the one in the text, or clears it when
    // the text has none, so Ctrl+R has to be set again after each change.
    m_record->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
}

// One button both starts and stops. Starting needs a task and goes through mayStep; stopping does
// not ask again and passes the recorded sound to saveSound.
void MediaPanel::toggleRecording()
{
    if (!m_recorder.recording()) {
        if (!mayStep())
            return;
        runHandler([&] { m_recorder.start(); });
        // Asks the recorder itself, so if the start failed the button keeps saying "Записать" and
        // the timer stays off.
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
    // The length is written after saveSound because its changed signal can make showSound fill the
    // same label. It is the length as recorded, before the quiet ends are cut: 48000 samples at
    // 16000 Hz show as 3.0.
    if (saveSound(sound, QStringLiteral("записан"), QStringLiteral("Запись звука задания %1\nзапись звука задания %1")))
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
    // Asked before the dialog opens, so the teacher does not pick a file for which there is no
    // task.
    if (!mayStep())
        return;
    const QString path = dialogs::openFile(this, soundSubject, edit::soundFileFilter(), edit::lastFolder(soundKind));
    if (!path.isEmpty())
        importSoundFile(path);
}

// Shared by the file dialog and by dropped files; both callers have already asked mayStep. The
// folder is remembered before the file is read, so the next dialog opens there even when this
// import fails.
void MediaPanel::importSoundFile(const QString &path)
{
    edit::rememberFolder(soundKind, path);
    edit::MonoSound sound;
    if (runHandler([&] { sound = edit::importSound(path); }))
        saveSound(sound, QStringLiteral("взят из файла"),
                  QStringLiteral("Звук задания %1 из файла\nзагрузку звука задания %1 из файла"));
}

void MediaPanel::speakText()
{
    if (!mayStep())
        return;
    // The question is spoken: the hint lines when there are any, else the answer itself.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    edit::MonoSound sound;
    const bool spoken = runHandler([&] {
        // With the lines "Сколько будет", "два и два" and "четыре" the text spoken is "Сколько
        // будет два и два". A single line is spoken as it is.
        QStringList lines = m_tasks->lines(m_task);
        if (lines.size() > 1)
            lines.removeLast();
        // In the voice and pace the teacher chose for this base folder.
        sound = edit::speak(lines.join(u' '), edit::speechVoiceFor(m_base));
    });
    // Restored whether or not the synthesis worked, and before saveSound, which may open a dialog.
    QApplication::restoreOverrideCursor();
    if (spoken)
        saveSound(sound, QStringLiteral("озвучен синтезатором"), QStringLiteral("Озвучивание задания %1\nозвучивание задания %1"));
}

void MediaPanel::removeSound()
{
    removeMedia(edit::TaskFileStep::Sound);
}

// The task's sound or picture taken away, as a step that Ctrl+Z takes back.
void MediaPanel::removeMedia(int part)
{
    const bool sound = part == edit::TaskFileStep::Sound;
    // mayStep must come first: only when it returns true is m_task at least 1 and m_tasks usable
    // for the lookup. With no file to remove it stops here, so the history gets no step that
    // changes nothing.
    if (!mayStep() || (sound ? m_tasks->soundFile(m_task) : m_tasks->pictureFile(m_task)).isEmpty())
        return;
    // A copy, since the changed signal can make the panel show another task before the status line
    // names this one.
    const int task = m_task;
    const QString step = sound ? QStringLiteral("Удаление звука задания %1\nудаление звука задания %1")
                               : QStringLiteral("Удаление картинки задания %1\nудаление картинки задания %1");
    if (runHandler([&] {
            // Empty contents are how this step is told to remove the file; saveSound and
            // savePicture give the same step the bytes of the new one. The number replaces every
            // %1, so both lines of the step's text get it.
            m_history->run(new edit::SetMediaStep(*m_history, step.arg(task), m_tasks->folder(), m_base, task,
                                                  edit::TaskFileStep::Part(part), QByteArray()));
        })) {
        emit changed();
        emit status(sound ? QStringLiteral("Звук задания %1 убран (Ctrl+Z вернёт его).").arg(task)
                          : QStringLiteral("Картинка задания %1 убрана (Ctrl+Z вернёт её).").arg(task));
    }
}

// Writes the task's sound, levelled; a sound that was there is replaced, and the status line
// says so.
bool MediaPanel::saveSound(const edit::MonoSound &sound, const QString &how, const QString &step)
{
    // Every question goes to the lesson at one loudness, whichever way it was made.
    edit::MonoSound levelled;
    // A silent or nearly silent sound throws here, before anything is written, so the task keeps
    // the sound it had and the caller gets false.
    if (!runHandler([&] { levelled = edit::levelQuestion(sound); }))
        return false;
    // Must follow levelQuestion, which decides whether there is a note: it is non-empty only the
    // first time a sound was trimmed without being levelled.
    if (const QString note = edit::levellingNote(); !note.isEmpty())
        dialogs::inform(this, soundSubject, note);
    const int task = m_task;
    // Looked up before the step runs, because afterwards the task has a sound either way and the
    // status could not tell a replacement from a first sound.
    const bool replaced = !m_tasks->soundFile(task).isEmpty();
    if (!runHandler([&] {
            m_history->run(new edit::SetMediaStep(*m_history, step.arg(task), m_tasks->folder(), m_base, task,
                                                  edit::TaskFileStep::Sound, edit::toWav(levelled)));
        }))
        return false;
    // The page reads the task again when told, and this panel with it.
    emit changed();
    // Replacing a sound asks nothing: it is one step, and Ctrl+Z brings the old one back.
    emit status(replaced ? QStringLiteral("Звук задания %1 %2 и заменил прежний (Ctrl+Z вернёт прежний).").arg(task).arg(how)
                         : QStringLiteral("Звук задания %1 %2.").arg(task).arg(how));
    return true;
}

void MediaPanel::savePicture(const QImage &image, const QString &how, const QString &step)
{
    const int task = m_task;
    const bool replaced = !m_tasks->pictureFile(task).isEmpty();
    // Fitting the image and turning it into BMP happen inside the handler together with the step,
    // so a failure in any of them leaves the method before changed is emitted.
    if (!runHandler([&] {
            m_history->run(new edit::SetMediaStep(*m_history, step.arg(task), m_tasks->folder(), m_base, task,
                                                  edit::TaskFileStep::Picture, edit::toBmp(edit::fitForQuiz(image))));
        }))
        return;
    emit changed();
    emit status(replaced ? QStringLiteral("Картинка задания %1 %2 и заменила прежнюю (Ctrl+Z вернёт прежнюю).").arg(task).arg(how)
                         : QStringLiteral("Картинка задания %1 %2.").arg(task).arg(how));
}

void MediaPanel::importPicture()
{
    if (!mayStep())
        return;
    const QString path = dialogs::openFile(this, pictureSubject, edit::pictureFileFilter(), edit::lastFolder(pictureKind));
    if (!path.isEmpty())
        importPictureFile(path);
}

void MediaPanel::importPictureFile(const QString &path)
{
    edit::rememberFolder(pictureKind, path);
    QImage image;
    if (runHandler([&] { image = edit::importPicture(path); }))
        savePicture(image, QStringLiteral("взята из файла"),
                    QStringLiteral("Картинка задания %1 из файла\nзагрузку картинки задания %1 из файла"));
}

void MediaPanel::pastePicture()
{
    if (!mayStep())
        return;
    const QImage image = QApplication::clipboard()->image();
    // The clipboard gives a null image when it holds something else, such as text. It stops here
    // so that an existing picture is not replaced by an empty one.
    if (image.isNull()) {
        dialogs::inform(this, QStringLiteral("Вставить картинку"),
                        QStringLiteral("В буфере обмена нет картинки. Скопируйте её в другой программе."));
        return;
    }
    savePicture(image, QStringLiteral("вставлена из буфера обмена"),
                QStringLiteral("Вставка картинки в задание %1\nвставку картинки в задание %1"));
}

void MediaPanel::removePicture()
{
    removeMedia(edit::TaskFileStep::Picture);
}

// Sends what was dropped down the same paths as the buttons. mayStep is asked only for the kinds
// that change the task, so a refused drop shows its message without keeping the typed text first.
void MediaPanel::take(const edit::Dropped &what)
{
    switch (what.kind) {
    case edit::Dropped::SoundFile:
        if (mayStep())
            importSoundFile(what.path);
        break;
    case edit::Dropped::PictureFile:
        if (mayStep())
            importPictureFile(what.path);
        break;
    case edit::Dropped::PictureData:
        if (mayStep())
            savePicture(what.image, QStringLiteral("перетащена в задание"),
                        QStringLiteral("Картинка, перетащенная в задание %1\nперетаскивание картинки в задание %1"));
        break;
    case edit::Dropped::Refused:
        dialogs::inform(this, QStringLiteral("Перетаскивание"), what.message);
        break;
    case edit::Dropped::Nothing:
        break;
    }
}

void MediaPanel::dragEnterEvent(QDragEnterEvent *event)
{
    // Qt delivers a drop only after the drag was accepted, so this keeps drops away while no task
    // is shown or being typed. dropEvent relies on it and checks nothing itself.
    if ((m_task >= 1 || m_typingNew) && edit::mayDrop(event->mimeData()))
        event->acceptProposedAction();
}

void MediaPanel::dropEvent(QDropEvent *event)
{
    event->acceptProposedAction();
    take(edit::readDrop(event->mimeData()));
}
