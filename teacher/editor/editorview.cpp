#include "teacher/editor/editorview.h"

#include "teacher/edit/codepage.h"
#include "teacher/edit/menu.h"
#include "teacher/edit/picture.h"
#include "teacher/edit/sound.h"
#include "teacher/edit/tasks.h"

#include "platform/files.h"
#include "platform/ioerror.h"
#include "platform/seams.h"
#include "quiz/lesson.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QStandardPaths>
#include <QTextBlock>
#include <QVBoxLayout>

namespace {
QPushButton *button(const QString &text, const char *name, QWidget *parent, const QKeySequence &shortcut = {})
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    if (!shortcut.isEmpty()) {
        b->setShortcut(shortcut);
        b->setToolTip(shortcut.toString(QKeySequence::NativeText));
    }
    return b;
}

QString soundFilter()
{
    return QStringLiteral("Звуковые файлы (*.wav *.flac *.ogg *.oga *.mp3 *.WAV *.FLAC *.OGG *.MP3);;Все файлы (*)");
}

QString pictureFilter()
{
    return QStringLiteral("Картинки (*.png *.jpg *.jpeg *.gif *.bmp *.PNG *.JPG *.JPEG *.GIF *.BMP);;Все файлы (*)");
}
} // namespace

EditorView::EditorView(SoundOutput &sound, QWidget *parent) : QWidget(parent), m_sound(sound)
{
    m_quizProgram = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("velgo"));
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(buildLessonColumn(), 2);
    layout->addWidget(buildTaskColumn(), 2);
    layout->addWidget(buildTaskEditor(), 5);

    m_meter.setInterval(50);
    connect(&m_meter, &QTimer::timeout, this, [this] {
        m_level->setValue(int(m_recorder.level() * 100));
        m_soundInfo->setText(QStringLiteral("Идёт запись: %1 с").arg(m_recorder.seconds(), 0, 'f', 1));
    });
    refreshLessons(-1);
}

EditorView::~EditorView() = default;

QWidget *EditorView::buildLessonColumn()
{
    auto *box = new QGroupBox(QStringLiteral("Занятия"), this);
    auto *column = new QVBoxLayout(box);
    m_lessonList = new QListWidget(box);
    m_lessonList->setObjectName(QStringLiteral("lessonList"));
    column->addWidget(m_lessonList);
    auto *create = button(QStringLiteral("Новое занятие..."), "createLesson", box, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N));
    auto *rename = button(QStringLiteral("Переименовать..."), "renameLesson", box, QKeySequence(Qt::Key_F2));
    auto *up = button(QStringLiteral("Выше"), "lessonUp", box);
    auto *down = button(QStringLiteral("Ниже"), "lessonDown", box);
    auto *remove = button(QStringLiteral("Удалить в корзину"), "removeLesson", box);
    for (QPushButton *b : {create, rename, up, down, remove})
        column->addWidget(b);
    m_lessonOnly = {rename, up, down, remove};
    m_findings = new QListWidget(box);
    m_findings->setObjectName(QStringLiteral("findings"));
    m_findings->setWordWrap(true);
    column->addWidget(new QLabel(QStringLiteral("Проверка занятия:"), box));
    column->addWidget(m_findings);

    connect(m_lessonList, &QListWidget::currentRowChanged, this, [this] { refreshTasks(1); });
    connect(create, &QPushButton::clicked, this, &EditorView::createLesson);
    connect(rename, &QPushButton::clicked, this, &EditorView::renameLesson);
    connect(up, &QPushButton::clicked, this, [this] { moveLesson(-1); });
    connect(down, &QPushButton::clicked, this, [this] { moveLesson(1); });
    connect(remove, &QPushButton::clicked, this, &EditorView::removeLesson);
    return box;
}

QWidget *EditorView::buildTaskColumn()
{
    auto *box = new QGroupBox(QStringLiteral("Задания (ответы)"), this);
    auto *column = new QVBoxLayout(box);
    m_taskList = new QListWidget(box);
    m_taskList->setObjectName(QStringLiteral("taskList"));
    column->addWidget(m_taskList);
    auto *add = button(QStringLiteral("Новое задание"), "newTask", box, QKeySequence::New);
    auto *up = button(QStringLiteral("Выше"), "taskUp", box);
    auto *down = button(QStringLiteral("Ниже"), "taskDown", box);
    auto *remove = button(QStringLiteral("Удалить задание"), "removeTask", box);
    auto *tryIt = button(QStringLiteral("Попробовать в викторине"), "tryLesson", box, QKeySequence(Qt::Key_F9));
    for (QPushButton *b : {add, up, down, remove, tryIt})
        column->addWidget(b);
    m_lessonOnly += {add, tryIt};
    m_taskOnly = {up, down, remove};

    connect(m_taskList, &QListWidget::currentRowChanged, this, [this] { showTask(); });
    connect(add, &QPushButton::clicked, this, &EditorView::newTask);
    connect(up, &QPushButton::clicked, this, [this] { moveTask(-1); });
    connect(down, &QPushButton::clicked, this, [this] { moveTask(1); });
    connect(remove, &QPushButton::clicked, this, &EditorView::removeTask);
    connect(tryIt, &QPushButton::clicked, this, &EditorView::tryLesson);
    return box;
}

QWidget *EditorView::buildTaskEditor()
{
    auto *box = new QGroupBox(QStringLiteral("Задание"), this);
    auto *column = new QVBoxLayout(box);
    column->addWidget(new QLabel(
        QStringLiteral("Текст задания. Последняя строка — ответ, который ученик ищет в таблице;\n"
                       "строки над ней — подсказка."),
        box));
    m_text = new QPlainTextEdit(box);
    m_text->setObjectName(QStringLiteral("taskText"));
    m_text->setMaximumHeight(120);
    column->addWidget(m_text);
    m_answer = new QLabel(box);
    m_answer->setObjectName(QStringLiteral("answer"));
    column->addWidget(m_answer);
    m_message = new QLabel(box);
    m_message->setObjectName(QStringLiteral("message"));
    m_message->setStyleSheet(QStringLiteral("color: #b00000"));
    column->addWidget(m_message);
    m_save = button(QStringLiteral("Сохранить текст"), "saveText", box, QKeySequence::Save);
    column->addWidget(m_save);
    connect(m_text, &QPlainTextEdit::textChanged, this, &EditorView::textEdited);
    connect(m_save, &QPushButton::clicked, this, &EditorView::saveText);

    auto *soundBox = new QGroupBox(QStringLiteral("Звук вопроса"), box);
    auto *soundRow = new QHBoxLayout(soundBox);
    m_record = button(QStringLiteral("Записать"), "record", soundBox, QKeySequence(Qt::CTRL | Qt::Key_R));
    auto *play = button(QStringLiteral("Прослушать"), "play", soundBox, QKeySequence(Qt::CTRL | Qt::Key_L));
    auto *import = button(QStringLiteral("Из файла..."), "importSound", soundBox, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_W));
    auto *speak = button(QStringLiteral("Озвучить текст"), "speak", soundBox, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T));
    m_level = new QProgressBar(soundBox);
    m_level->setObjectName(QStringLiteral("level"));
    m_level->setRange(0, 100);
    m_level->setTextVisible(false);
    m_level->setMaximumWidth(120);
    for (QPushButton *b : {m_record, play, import, speak})
        soundRow->addWidget(b);
    soundRow->addWidget(m_level);
    m_soundInfo = new QLabel(soundBox);
    m_soundInfo->setObjectName(QStringLiteral("soundInfo"));
    soundRow->addWidget(m_soundInfo, 1);
    column->addWidget(soundBox);
    connect(m_record, &QPushButton::clicked, this, &EditorView::toggleRecording);
    connect(play, &QPushButton::clicked, this, &EditorView::playSound);
    connect(import, &QPushButton::clicked, this, &EditorView::importSound);
    connect(speak, &QPushButton::clicked, this, &EditorView::speakText);

    auto *pictureBox = new QGroupBox(QStringLiteral("Картинка (так её увидит ученик, в уменьшенном виде)"), box);
    auto *pictureColumn = new QVBoxLayout(pictureBox);
    m_picture = new QLabel(pictureBox);
    m_picture->setObjectName(QStringLiteral("picture"));
    m_picture->setFixedSize(previewSize());
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setFrameShape(QFrame::Box);
    pictureColumn->addWidget(m_picture);
    auto *pictureRow = new QHBoxLayout;
    auto *importPicture = button(QStringLiteral("Из файла..."), "importPicture", pictureBox, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I));
    auto *paste = button(QStringLiteral("Вставить"), "pastePicture", pictureBox, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V));
    pictureRow->addWidget(importPicture);
    pictureRow->addWidget(paste);
    pictureRow->addStretch();
    pictureColumn->addLayout(pictureRow);
    column->addWidget(pictureBox);
    column->addStretch();
    connect(importPicture, &QPushButton::clicked, this, &EditorView::importPicture);
    connect(paste, &QPushButton::clicked, this, &EditorView::pastePicture);

    m_taskOnly += {m_record, play, import, speak, importPicture, paste};
    return box;
}

QSize EditorView::previewSize()
{
    return edit::pictureAreaMax / 4;
}

void EditorView::openBase(const QString &baseDir)
{
    m_base = baseDir;
    m_menu = std::make_unique<edit::Menu>(baseDir);
    refreshLessons(0);
}

int EditorView::currentLesson() const
{
    return m_lessonList->currentRow();
}

int EditorView::currentTask() const
{
    return m_taskList->currentRow() + 1;
}

void EditorView::selectLesson(int row)
{
    m_lessonList->setCurrentRow(row);
}

void EditorView::selectTask(int task)
{
    m_taskList->setCurrentRow(task - 1);
}

QString EditorView::lessonFolder() const
{
    return m_tasks ? m_tasks->folder() : QString();
}

void EditorView::guarded(const std::function<void()> &step)
{
    try {
        step();
    } catch (const AppError &error) {
        QMessageBox::warning(this, QStringLiteral("Редактор занятий"), error.message());
    }
}

void EditorView::refreshLessons(int select)
{
    QStringList lines;
    if (m_menu)
        guarded([&] { lines = m_menu->lines(); });
    {
        const QSignalBlocker block(m_lessonList);
        m_lessonList->clear();
        for (const QString &line : std::as_const(lines))
            m_lessonList->addItem(line.isEmpty() ? QStringLiteral("(пустая строка)") : line);
    }
    m_lessonList->setCurrentRow(qBound(-1, select, int(lines.size()) - 1));
    refreshTasks(1);
}

void EditorView::refreshTasks(int select)
{
    m_tasks.reset();
    const int row = currentLesson();
    if (m_menu && row >= 0) {
        const QString line = m_menu->lines().value(row);
        if (m_menu->namesOwnFolder(row))
            edit::LessonTasks::recover(lesson::lessonFolder(m_base, line));
        const QString folder = files::findFolder(lesson::lessonFolder(m_base, line));
        // An empty line names the base folder itself, which is no lesson to edit.
        if (!line.isEmpty() && !folder.isEmpty())
            m_tasks = std::make_unique<edit::LessonTasks>(folder);
    }
    {
        const QSignalBlocker block(m_taskList);
        m_taskList->clear();
        if (m_tasks) {
            guarded([&] {
                for (int n = 1; n <= m_tasks->count(); ++n) {
                    QString mark = m_tasks->soundFile(n).isEmpty() ? QStringLiteral("  (нет звука)") : QString();
                    if (m_tasks->pictureFile(n).isEmpty())
                        mark += QStringLiteral("  (нет картинки)");
                    m_taskList->addItem(QStringLiteral("%1. %2%3").arg(n).arg(m_tasks->answer(n), mark));
                }
            });
        }
    }
    for (QWidget *w : std::as_const(m_lessonOnly))
        w->setEnabled(row >= 0 && (m_tasks || w->objectName() != QLatin1String("newTask")));
    m_newTask = false;
    m_taskList->setCurrentRow(qMin(select, m_taskList->count()) - 1);
    showTask();
    showFindings();
}

void EditorView::showTask()
{
    const int task = m_tasks && !m_newTask ? currentTask() : 0;
    const bool haveTask = task >= 1;
    for (QWidget *w : std::as_const(m_taskOnly))
        w->setEnabled(haveTask);
    m_text->setEnabled(haveTask || m_newTask);
    m_save->setEnabled(haveTask || m_newTask);
    QStringList lines;
    if (haveTask)
        guarded([&] { lines = m_tasks->lines(task); });
    {
        const QSignalBlocker block(m_text);
        m_text->setPlainText(lines.join(u'\n'));
        m_lastGoodText = m_text->toPlainText();
    }
    markAnswerLine();
    m_message->clear();
    if (!m_recorder.recording())
        m_soundInfo->setText(haveTask && m_tasks->soundFile(task).isEmpty() ? QStringLiteral("Звука нет") : QString());

    QPixmap preview;
    if (haveTask && !m_tasks->pictureFile(task).isEmpty()) {
        const QImage image(m_tasks->pictureFile(task));
        // The quiz stretches the picture over its whole picture area.
        if (!image.isNull())
            preview = QPixmap::fromImage(image.scaled(previewSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    m_picture->setPixmap(preview);
    if (preview.isNull())
        m_picture->setText(haveTask ? QStringLiteral("Картинки нет") : QString());
}

void EditorView::showFindings()
{
    m_findings->clear();
    const int row = currentLesson();
    if (!m_findingsSource || !m_menu || row < 0)
        return;
    const QStringList found = m_findingsSource(m_base, m_menu->lines().value(row));
    m_findings->addItems(found.isEmpty() ? QStringList{QStringLiteral("Замечаний нет.")} : found);
}

void EditorView::markAnswerLine()
{
    // The last line that is not blank is what the grid will show.
    QTextBlock block = m_text->document()->lastBlock();
    while (block.isValid() && block.text().trimmed().isEmpty())
        block = block.previous();
    QList<QTextEdit::ExtraSelection> marks;
    if (block.isValid()) {
        QTextEdit::ExtraSelection mark;
        mark.cursor = QTextCursor(block);
        mark.format.setBackground(QColor(255, 240, 170));
        mark.format.setProperty(QTextFormat::FullWidthSelection, true);
        marks.append(mark);
    }
    m_text->setExtraSelections(marks);
    m_answer->setText(block.isValid() ? QStringLiteral("Ответ в таблице: %1").arg(block.text())
                                      : QStringLiteral("Ответа нет: введите его последней строкой."));
}

void EditorView::textEdited()
{
    const QString text = m_text->toPlainText();
    QString bad;
    for (const QString &line : text.split(u'\n')) {
        bad = edit::firstUnwritable(line);
        if (!bad.isEmpty())
            break;
    }
    if (!bad.isEmpty()) {
        // The character is taken out again at once; the caret stays where the teacher typed.
        const int position = qMax(0, m_text->textCursor().position() - int(text.size() - m_lastGoodText.size()));
        {
            const QSignalBlocker block(m_text);
            m_text->setPlainText(m_lastGoodText);
            QTextCursor cursor = m_text->textCursor();
            cursor.setPosition(qMin(position, int(m_lastGoodText.size())));
            m_text->setTextCursor(cursor);
        }
        showMessage(edit::unwritableMessage(bad));
        return;
    }
    m_lastGoodText = text;
    m_message->clear();
    markAnswerLine();
}

void EditorView::showMessage(const QString &text)
{
    m_message->setText(text);
}

QString EditorView::askLessonName(const QString &title, const QString &start)
{
    QInputDialog dialog(this);
    dialog.setWindowTitle(title);
    dialog.setLabelText(QStringLiteral("Название занятия (так его увидит ученик в списке):"));
    dialog.setTextValue(start);
    if (auto *field = dialog.findChild<QLineEdit *>()) {
        auto *validator = new edit::CodePageValidator(field);
        connect(validator, &edit::CodePageValidator::refused, &dialog,
                [&dialog](const QString &message) { dialog.setLabelText(message); });
        field->setValidator(validator);
    }
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.textValue();
}

void EditorView::createLesson()
{
    if (!m_menu)
        return;
    const QString name = askLessonName(QStringLiteral("Новое занятие"), QString());
    if (name.isEmpty())
        return;
    int row = -1;
    guarded([&] { row = m_menu->createLesson(name); });
    refreshLessons(row >= 0 ? row : currentLesson());
    emit changed();
}

void EditorView::renameLesson()
{
    const int row = currentLesson();
    if (!m_menu || row < 0)
        return;
    const QString name = askLessonName(QStringLiteral("Переименовать занятие"), m_menu->lines().value(row));
    if (name.isEmpty())
        return;
    guarded([&] { m_menu->renameLesson(row, name); });
    refreshLessons(row);
    emit changed();
}

void EditorView::moveLesson(int by)
{
    const int row = currentLesson();
    if (!m_menu || row < 0 || row + by < 0 || row + by >= m_lessonList->count())
        return;
    guarded([&] { m_menu->moveLesson(row, row + by); });
    refreshLessons(row + by);
    emit changed();
}

void EditorView::removeLesson()
{
    const int row = currentLesson();
    if (!m_menu || row < 0)
        return;
    const QString name = m_menu->lines().value(row);
    const auto answer = QMessageBox::question(
        this, QStringLiteral("Удалить занятие"),
        m_menu->namesOwnFolder(row)
            ? QStringLiteral("Убрать занятие «%1» из списка и отправить его папку в корзину?").arg(name)
            : QStringLiteral("Убрать строку «%1» из списка занятий? Папка останется на месте.").arg(name));
    if (answer != QMessageBox::Yes)
        return;
    guarded([&] { m_menu->removeLesson(row); });
    refreshLessons(qMax(0, row - 1));
    emit changed();
}

void EditorView::newTask()
{
    if (!m_tasks)
        return;
    if (m_tasks->count() >= lesson::maxTasks) {
        QMessageBox::information(this, QStringLiteral("Новое задание"),
                                 QStringLiteral("В занятии уже %1 заданий: больше в таблице не помещается.")
                                     .arg(lesson::maxTasks));
        return;
    }
    {
        const QSignalBlocker block(m_taskList);
        m_taskList->setCurrentRow(-1);
    }
    m_newTask = true;
    showTask();
    m_answer->setText(QStringLiteral("Новое задание: введите текст, последняя строка — ответ, и сохраните."));
    m_text->setFocus();
}

void EditorView::saveText()
{
    if (!m_tasks)
        return;
    const QStringList lines = m_text->toPlainText().split(u'\n');
    int task = m_newTask ? 0 : currentTask();
    guarded([&] {
        if (task >= 1)
            m_tasks->setLines(task, lines);
        else
            task = m_tasks->addTask(lines);
    });
    if (task >= 1) {
        refreshTasks(task);
        emit changed();
    }
}

void EditorView::moveTask(int by)
{
    const int task = currentTask();
    if (!m_tasks || task < 1 || task + by < 1 || task + by > m_tasks->count())
        return;
    guarded([&] { m_tasks->moveTask(task, task + by); });
    refreshTasks(task + by);
    emit changed();
}

void EditorView::removeTask()
{
    const int task = currentTask();
    if (!m_tasks || task < 1)
        return;
    if (QMessageBox::question(this, QStringLiteral("Удалить задание"),
                              QStringLiteral("Удалить задание %1 «%2» с его звуком и картинкой? Задания после него "
                                             "сдвинутся на одно место вверх.")
                                  .arg(task)
                                  .arg(m_taskList->currentItem()->text()))
        != QMessageBox::Yes)
        return;
    guarded([&] { m_tasks->removeTask(task); });
    refreshTasks(qMax(1, task - 1));
    emit changed();
}

void EditorView::saveSound(const QByteArray &wav)
{
    const int task = currentTask();
    guarded([&] { m_tasks->setSound(task, wav); });
    refreshTasks(task);
    emit changed();
}

void EditorView::toggleRecording()
{
    if (!m_tasks || currentTask() < 1)
        return;
    if (!m_recorder.recording()) {
        guarded([&] { m_recorder.start(); });
        if (m_recorder.recording()) {
            m_record->setText(QStringLiteral("Стоп"));
            m_record->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
            m_meter.start();
        }
        return;
    }
    m_meter.stop();
    m_level->setValue(0);
    m_record->setText(QStringLiteral("Записать"));
    m_record->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    const edit::Sound sound = m_recorder.stop();
    if (sound.samples.isEmpty()) {
        m_soundInfo->setText(QStringLiteral("Ничего не записалось: микрофон молчал. Звук не изменён."));
        return;
    }
    saveSound(edit::toWav(sound));
    m_soundInfo->setText(QStringLiteral("Записано %1 с").arg(sound.seconds(), 0, 'f', 1));
}

void EditorView::playSound()
{
    if (m_tasks && currentTask() >= 1)
        m_sound.golos(m_tasks->soundFile(currentTask()));
}

void EditorView::importSound()
{
    if (!m_tasks || currentTask() < 1)
        return;
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Звук вопроса"), QString(), soundFilter());
    if (path.isEmpty())
        return;
    guarded([&] { saveSound(edit::toWav(edit::importSound(path))); });
}

void EditorView::speakText()
{
    if (!m_tasks || currentTask() < 1)
        return;
    // The question is spoken: the hint lines when there are any, else the answer itself.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    guarded([&] {
        QStringList lines = m_tasks->lines(currentTask());
        if (lines.size() > 1)
            lines.removeLast();
        saveSound(edit::toWav(edit::speak(lines.join(u' '))));
    });
    QApplication::restoreOverrideCursor();
}

void EditorView::savePicture(const QImage &image)
{
    const int task = currentTask();
    guarded([&] { m_tasks->setPicture(task, edit::toBmp(edit::fitForQuiz(image))); });
    refreshTasks(task);
    emit changed();
}

void EditorView::importPicture()
{
    if (!m_tasks || currentTask() < 1)
        return;
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Картинка"), QString(), pictureFilter());
    if (path.isEmpty())
        return;
    QImage image;
    guarded([&] { image = edit::importPicture(path); });
    if (!image.isNull())
        savePicture(image);
}

void EditorView::pastePicture()
{
    if (!m_tasks || currentTask() < 1)
        return;
    const QImage image = QApplication::clipboard()->image();
    if (image.isNull()) {
        QMessageBox::information(this, QStringLiteral("Вставить картинку"),
                                 QStringLiteral("В буфере обмена нет картинки. Скопируйте её в другой программе."));
        return;
    }
    savePicture(image);
}

void EditorView::tryLesson()
{
    // The quiz finds its lessons in the folder it starts in.
    if (!QProcess::startDetached(m_quizProgram, {}, m_base))
        QMessageBox::warning(this, QStringLiteral("Попробовать"),
                             QStringLiteral("Не удалось запустить викторину: %1").arg(QDir::toNativeSeparators(m_quizProgram)));
}
