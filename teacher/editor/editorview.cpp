/*
 * Joins the editor's panels into one page and carries their signals between them. A lesson chosen
 * on the left opens in the task panel, and a task chosen there is shown in the media panel;
 * changes travel back as refreshed lists and findings, then as this page's own changed signal. The
 * panels share one history, whose undone and redone steps come back through showPlace. Drops on
 * the task's column are caught by an event filter and handed to the media panel.
 */
#include "teacher/editor/editorview.h"

#include "platform/widgets/dialogs.h"
#include "teacher/editor/dropped.h"
#include "teacher/editor/history.h"
#include "teacher/editor/mediapanel.h"
#include "teacher/editor/taskpanel.h"
#include "teacher/editor/tasks.h"
#include "teacher/editor/wholelessons.h"

#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QGroupBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QHBoxLayout>
#include <QProcess>
#include <QScrollArea>
#include <QSplitter>
#include <QVBoxLayout>

// WholeLessons is given m_lessons, so m_lessons must stay declared before m_whole in the class:
// members are initialized in the order of declaration, not of this list.
EditorView::EditorView(SoundOutput &sound, edit::History *history, QWidget *parent)
    : QWidget(parent)
    , m_quizProgram(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("velgo")))
    , m_history(history)
    , m_lessons(new LessonPanel(this))
    , m_tasks(new TaskPanel(this))
    , m_media(new MediaPanel(sound, this))
    , m_whole(new WholeLessons(sound, m_lessons, this))
    , m_columns(new QSplitter(Qt::Horizontal, this))
{
    auto *taskBox = new QGroupBox(QStringLiteral("Задание"), this);
    m_taskBox = taskBox;
    auto *taskColumn = new QVBoxLayout(taskBox);
    taskColumn->addWidget(m_tasks->textBox());
    taskColumn->addWidget(m_media);
    taskColumn->addStretch();
    m_columns->setObjectName(QStringLiteral("editorColumns"));
    m_columns->addWidget(m_lessons);
    m_columns->addWidget(m_tasks->listBox());
    m_columns->addWidget(taskBox);
    // Extra room goes to the task's column; the lists keep their width.
    m_columns->setStretchFactor(0, 0);
    m_columns->setStretchFactor(1, 0);
    m_columns->setStretchFactor(2, 1);
    // The splitter treats these as proportions: at 1040 pixels they fit as they are, at other
    // widths the difference is shared out by their relative size.
    m_columns->setSizes({230, 250, 560});
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_columns);

    // A sound or picture file dropped anywhere on the task's column is taken as the task's,
    // on its text too (which would otherwise take the file's name as text).
    taskBox->setAcceptDrops(true);
    taskBox->installEventFilter(this);
    // Drag events inside a text edit arrive at its viewport, so the filter goes there and not on
    // the edit itself. The lookup depends on the task panel naming its field "taskText"; a rename
    // there has to be made here too.
    m_textField = m_tasks->textBox()->findChild<QPlainTextEdit *>(QStringLiteral("taskText"))->viewport();
    m_textField->installEventFilter(this);

    m_lessons->setHistory(history);
    m_tasks->setHistory(history);
    m_media->setHistory(history);
    m_whole->setHistory(history);
    m_lessons->addMenuButton(QStringLiteral("Импорт и экспорт"), "wholeLessons", m_whole->menu());
    connect(history, &edit::History::stepped, this, &EditorView::showPlace);

    // Whatever the teacher does next on the page, the text typed comes first.
    m_lessons->setBeforeLeaving([this] { return keepText(); });
    m_media->setBeforeStep([this] { return keepText(); });
    m_whole->setBeforeStep([this] { return keepText(); });

    // m_base is read when the signal comes, not when it is connected, so the same connection
    // serves every base folder opened later.
    connect(m_lessons, &LessonPanel::lessonChosen, m_tasks,
            [this](const QString &folder, int row) { m_tasks->openLesson(folder, row >= 0, m_base); });
    connect(m_tasks, &TaskPanel::taskChosen, m_media,
            [this](int task) { m_media->showTask(m_tasks->lessonTasks(), task, m_tasks->typingNewTask()); });
    connect(m_tasks, &TaskPanel::tryRequested, this, &EditorView::tryLesson);
    connect(m_tasks, &TaskPanel::dropped, m_media, [this](int, const edit::Dropped &what) { m_media->take(what); });
    connect(m_tasks, &TaskPanel::textUnsavedChanged, this, &EditorView::textUnsavedChanged);
    connect(m_tasks, &TaskPanel::status, this, &EditorView::status);
    connect(m_media, &MediaPanel::status, this, &EditorView::status);
    connect(m_lessons, &LessonPanel::status, this, &EditorView::status);
    connect(m_lessons, &LessonPanel::changed, this, &EditorView::changed);
    connect(m_whole, &WholeLessons::status, this, &EditorView::status);
    // A lesson added at once is shown, chosen in the list, as after any other step.
    connect(m_whole, &WholeLessons::lessonAdded, this, [this](const edit::Place &place) { m_lessons->showPlace(place); });
    connect(m_whole, &WholeLessons::changed, this, &EditorView::changed);
    // The findings are renewed before changed goes out, so whoever listens finds this page already
    // up to date.
    connect(m_tasks, &TaskPanel::changed, this, [this] {
        m_lessons->showFindings();
        emit changed();
    });
    // A new sound or picture changes the task's line in the list and what the checker finds.
    connect(m_media, &MediaPanel::changed, this, [this] {
        m_tasks->refresh(m_tasks->currentTask());
        m_lessons->showFindings();
        emit changed();
    });
}

bool EditorView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_taskBox && watched != m_textField)
        return QWidget::eventFilter(watched, event);
    // Drag enter and drag move events derive from QDropEvent, so this one cast picks out all three
    // kinds handled below. Any other event gives null and takes its usual way.
    const auto *drag = dynamic_cast<QDropEvent *>(event);
    // Text dragged onto the text field is the field's own business.
    if (!drag || (watched == m_textField && !drag->mimeData()->hasUrls() && !drag->mimeData()->hasImage()))
        return QWidget::eventFilter(watched, event);
    auto *drop = static_cast<QDropEvent *>(event);
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
        // There must be a task to receive the file: a chosen one, numbered from 1, or a new one
        // being typed. The test is repeated on each move.
        if ((currentTask() >= 1 || m_tasks->typingNewTask()) && edit::mayDrop(drop->mimeData()))
            drop->acceptProposedAction();
        else
            drop->ignore();
        // The event ends here when ignored as well, so the text field never gets to accept a file
        // this page turned down.
        return true;
    case QEvent::Drop:
        drop->acceptProposedAction();
        // The result is passed on whatever its kind. A web link, for example, passes mayDrop
        // because it has a URL, and only readDrop turns it into a refusal with a message.
        m_media->take(edit::readDrop(drop->mimeData()));
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

// The lessons are opened last, because a lessonChosen signal sent from there leads to a handler
// that reads m_base, and a following taskChosen to the media panel, which by then must have the
// new base.
void EditorView::openBase(const QString &baseDir)
{
    m_base = baseDir;
    m_media->setBase(baseDir);
    m_whole->openBase(baseDir);
    m_lessons->openBase(baseDir);
}

// The lesson list moves first, so lessonFolder() is compared after the move. The task list is
// refreshed only for a task number from 1 up, in the lesson that is open; an empty lessonDir
// counts as that lesson. A place with task 3 of some other folder leaves the task list as it is.
void EditorView::showPlace(const edit::Place &place)
{
    m_lessons->showPlace(place);
    if (place.task >= 1 && (place.lessonDir.isEmpty() || place.lessonDir == lessonFolder()))
        m_tasks->refresh(place.task);
    m_lessons->showFindings();
    emit changed();
}

bool EditorView::textUnsaved() const
{
    return m_tasks->textUnsaved();
}

bool EditorView::keepText()
{
    return m_tasks->keepText();
}

bool EditorView::keepText(QString *why)
{
    return m_tasks->keepText(why);
}

bool EditorView::mayClose()
{
    // Taking the reason here instead of calling the plain keepText() puts it into the question
    // below, so the teacher isn't shown an error box first.
    QString why;
    if (m_tasks->keepText(&why))
        return true;
    // The reason is filled in last, so a "%1" inside it is not taken for a placeholder.
    return dialogs::ask(this, QStringLiteral("Текст задания не сохранён"),
                        QStringLiteral("Текст задания %1 не удалось сохранить: %2\n\nЗакрыть, не сохранив его? "
                                       "«Нет» оставит окно открытым с этим текстом.")
                            .arg(m_tasks->typedTask())
                            .arg(why));
}

// The quiz runs as a process of its own and goes on when the editor closes. Only a failure to
// start it is noticed here, not how it ends.
void EditorView::tryLesson()
{
    // The quiz finds its lessons in the folder it starts in.
    if (!QProcess::startDetached(m_quizProgram, {}, m_base))
        dialogs::warn(this, QStringLiteral("Попробовать"),
                      QStringLiteral("Не удалось запустить викторину: %1").arg(QDir::toNativeSeparators(m_quizProgram)));
}

int EditorView::currentLesson() const
{
    return m_lessons->currentLesson();
}

int EditorView::currentTask() const
{
    return m_tasks->currentTask();
}

void EditorView::selectLesson(int row)
{
    m_lessons->selectLesson(row);
}

void EditorView::selectTask(int task)
{
    m_tasks->selectTask(task);
}

// Empty while the task panel has no lesson open, so callers can compare it with a folder without a
// check of their own.
QString EditorView::lessonFolder() const
{
    return m_tasks->lessonTasks() ? m_tasks->lessonTasks()->folder() : QString();
}
