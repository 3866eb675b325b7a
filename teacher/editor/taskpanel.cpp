/*
 * Shows a lesson's tasks as a list with an editor for the text of one of them, and saves that text
 * whenever the teacher goes elsewhere. A chosen row passes through rowChosen, keepText and
 * showTask: the old text is saved as a history step, then the new one is read from disk. m_shown
 * is the task on screen, m_newTask marks one typed but not yet written (m_shown is then 0), and
 * m_savedText is what unsaved text is measured against. showTask and openLesson replace the text
 * without saving, so keepText has to come first. m_history must be set before the first save.
 */
#include "teacher/editor/taskpanel.h"

#include "lessonbase/lesson.h"
#include "platform/ioerror.h"
#include "platform/widgets/accessiblenames.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/handlers.h"
#include "teacher/editor/dropped.h"
#include "teacher/editor/editorparts.h"
#include "teacher/editor/history.h"
#include "teacher/editor/steps.h"
#include "teacher/editor/tasks.h"
#include "teacher/editor/writable.h"

#include <QDropEvent>
#include <QKeyEvent>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QVBoxLayout>

namespace {
const QString unsavedMark = QStringLiteral(" — не сохранено");

// A task's line in the list: its number and answer, and what it still lacks.
QString taskLine(const edit::LessonTasks &tasks, int task)
{
    // The answer and the missing parts go in by one arg call, so a "%3" inside an answer stays as
    // typed. A task 3 with only a picture ends in " — нет звука".
    const bool sound = !tasks.soundFile(task).isEmpty();
    const bool picture = !tasks.pictureFile(task).isEmpty();
    QString lacks;
    if (!sound && !picture)
        lacks = QStringLiteral(" — нет звука и картинки");
    else if (!sound)
        lacks = QStringLiteral(" — нет звука");
    else if (!picture)
        lacks = QStringLiteral(" — нет картинки");
    return QStringLiteral("%1. %2%3").arg(task).arg(tasks.answer(task), lacks);
}
} // namespace

// openLesson comes last because it fills the widgets that the two build calls create, and leaves
// them in the state for no lesson.
TaskPanel::TaskPanel(QWidget *page) : QObject(page), m_page(page)
{
    buildList(page);
    buildText(page);
    openLesson({}, false);
}

// Defined here, where LessonTasks is a complete type, as the unique_ptr holding it needs in order
// to delete it.
TaskPanel::~TaskPanel() = default;

void TaskPanel::buildList(QWidget *page)
{
    // Alt+Я reaches the list from the keyboard, Alt+Т the text.
    m_listBox = new QGroupBox(QStringLiteral("Задани&я (ответы)"), page);
    auto *column = new QVBoxLayout(m_listBox);
    m_list = new QListWidget(m_listBox);
    m_list->setObjectName(QStringLiteral("taskList"));
    m_list->setAccessibleName(QStringLiteral("Задания (ответы)"));
    // A long line wraps inside the column rather than running on under its scroll bar.
    m_list->setWordWrap(true);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setResizeMode(QListView::Adjust);
    // Drag events arrive at the viewport and key presses at the list itself, so eventFilter is
    // installed on both.
    m_list->viewport()->setAcceptDrops(true);
    m_list->viewport()->installEventFilter(this);
    m_list->installEventFilter(this);
    m_list->setToolTip(QStringLiteral("Звук или картинку можно перетащить на задание. Enter — к тексту задания, Delete — удалить его"));
    column->addWidget(m_list);
    m_add = edit::button(QStringLiteral("Новое задание"), "newTask", m_listBox, QKeySequence::New);
    auto *up = edit::button(QStringLiteral("Выше"), "taskUp", m_listBox);
    auto *down = edit::button(QStringLiteral("Ниже"), "taskDown", m_listBox);
    auto *remove = edit::button(QStringLiteral("Удалить задание"), "removeTask", m_listBox);
    m_try = edit::button(QStringLiteral("Попробовать в викторине"), "tryLesson", m_listBox, QKeySequence(Qt::Key_F9));
    for (QPushButton *b : {m_add, up, down, remove, m_try})
        column->addWidget(b);
    nameInContext(QStringLiteral("Задание"), {m_add, up, down, remove, m_try});
    // These act on a task already written, so showTask and newTask switch them together; the other
    // two buttons follow openLesson instead.
    m_needTask = {up, down, remove};

    // Fires for rows set by code as well as by the teacher, which is why fillList blocks the
    // list's signals.
    connect(m_list, &QListWidget::currentRowChanged, this, &TaskPanel::rowChosen);
    connect(m_add, &QPushButton::clicked, this, &TaskPanel::newTask);
    connect(up, &QPushButton::clicked, this, [this] { moveTask(-1); });
    connect(down, &QPushButton::clicked, this, [this] { moveTask(1); });
    connect(remove, &QPushButton::clicked, this, &TaskPanel::removeTask);
    connect(m_try, &QPushButton::clicked, this, [this] {
        // The quiz reads the text from the file.
        if (keepText())
            emit tryRequested();
    });
}

void TaskPanel::buildText(QWidget *page)
{
    m_textBox = new QWidget(page);
    auto *column = new QVBoxLayout(m_textBox);
    column->setContentsMargins(0, 0, 0, 0);
    auto *help = new QLabel(QStringLiteral("&Текст задания. Последняя строка — ответ, который ученик ищет в таблице; "
                                           "строки над ней — подсказка. Текст сохраняется сам, когда вы переходите к другому "
                                           "заданию (или Ctrl+S)."),
                            m_textBox);
    help->setWordWrap(true);
    column->addWidget(help);
    m_text = new QPlainTextEdit(m_textBox);
    m_text->setObjectName(QStringLiteral("taskText"));
    m_text->setMinimumHeight(60);
    m_text->setMaximumHeight(110);
    m_text->setAccessibleName(QStringLiteral("Текст задания"));
    // The label's Alt+Т works only through its buddy.
    help->setBuddy(m_text);
    column->addWidget(m_text);
    // What these say changes with every keystroke; it wraps instead of widening the column.
    m_answer = new QLabel(m_textBox);
    m_answer->setObjectName(QStringLiteral("answer"));
    m_answer->setWordWrap(true);
    // The label repeats what the teacher types; as plain text, an answer such as "<b>" is shown
    // and not taken for markup.
    m_answer->setTextFormat(Qt::PlainText);
    column->addWidget(m_answer);
    m_message = new QLabel(m_textBox);
    m_message->setObjectName(QStringLiteral("message"));
    m_message->setStyleSheet(QStringLiteral("color: #b00000"));
    m_message->setWordWrap(true);
    m_message->setTextFormat(Qt::PlainText);
    column->addWidget(m_message);
    m_save = edit::button(QStringLiteral("Сохранить текст"), "saveText", m_textBox, QKeySequence::Save);
    column->addWidget(m_save, 0, Qt::AlignLeft);
    connect(m_text, &QPlainTextEdit::textChanged, this, &TaskPanel::textEdited);
    connect(m_save, &QPushButton::clicked, this, &TaskPanel::saveText);
}

// Drops whatever is in the text field, so the caller saves with keepText() beforehand. The folder
// and lessonChosen are separate: a lesson can be open for trying while it has no folder to add
// tasks to.
void TaskPanel::openLesson(const QString &folder, bool lessonChosen, const QString &baseDir)
{
    m_tasks.reset();
    m_base = baseDir;
    if (!folder.isEmpty())
        m_tasks = std::make_unique<edit::LessonTasks>(folder, edit::FileLayer::standard(), baseDir);
    m_add->setEnabled(m_tasks != nullptr);
    m_try->setEnabled(lessonChosen);
    m_newTask = false;
    // Stays 0 when counting fails, and the panel then shows no task.
    int count = 0;
    if (m_tasks)
        runHandler([&] { count = m_tasks->count(); });
    showTask(count >= 1 ? 1 : 0);
}

// A number past the end falls back to the last task: 7 of 5 shows 5. A lesson without tasks shows
// 0, an empty and disabled field.
void TaskPanel::refresh(int select)
{
    // Text being typed in the task that stays shown is not read over from the file.
    if (textUnsaved() && (m_newTask ? select == 0 : select == m_shown)) {
        fillList();
        return;
    }
    int count = 0;
    if (m_tasks)
        runHandler([&] { count = m_tasks->count(); });
    showTask(count >= 1 ? qBound(1, select, count) : 0);
}

void TaskPanel::fillList()
{
    // Clearing and reselecting would otherwise call rowChosen, which saves text and fills the list
    // again.
    const QSignalBlocker block(m_list);
    m_list->clear();
    int count = 0;
    if (m_tasks) {
        runHandler([&] {
            count = m_tasks->count();
            for (int n = 1; n <= count; ++n)
                m_list->addItem(taskLine(*m_tasks, n));
        });
        // Counted from the lines really added: if reading failed partway, the new task's line
        // still follows directly after them.
        count = m_list->count();
    }
    const bool unsaved = textUnsaved();
    if (m_newTask)
        m_list->addItem(QStringLiteral("%1. (новое задание)%2").arg(count + 1).arg(unsaved ? unsavedMark : QString()));
    // With 4 tasks a new one sits in row 4, numbered 5. With no task shown the row is -1: item()
    // then gives null and setCurrentRow clears the selection.
    const int row = m_newTask ? count : m_shown - 1;
    if (QListWidgetItem *item = m_list->item(row)) {
        if (unsaved && !m_newTask)
            item->setText(item->text() + unsavedMark);
        QFont font = item->font();
        font.setBold(unsaved);
        item->setFont(font);
    }
    m_list->setCurrentRow(row);
}

// 0 stands for "nothing on disk yet", whether for a new task or for no task, so callers test for
// less than 1.
int TaskPanel::currentTask() const
{
    return m_newTask ? 0 : m_shown;
}

// The number to name in messages. The list's count includes the new task's own line, so after 4
// tasks it gives 5, the number that saving would assign.
int TaskPanel::typedTask() const
{
    return m_newTask ? m_list->count() : m_shown;
}

// Goes through rowChosen like a click, so unsaved text is kept first and the task already shown is
// not read again.
void TaskPanel::selectTask(int task)
{
    m_list->setCurrentRow(task - 1);
}

void TaskPanel::rowChosen(int row)
{
    // The row already on screen needs nothing; for a new task that is the last line.
    if (!m_tasks || (m_newTask && row == m_list->count() - 1) || (!m_newTask && row + 1 == m_shown))
        return;
    // Taken before keepText, which refills the list and moves the selection. The number stays
    // right, because a new task is added after all the others.
    const int wanted = row + 1;
    if (!keepText()) {
        fillList(); // the teacher stays on the task whose text is not kept
        return;
    }
    showTask(wanted);
}

void TaskPanel::showTask(int task)
{
    m_newTask = false;
    // Without a lesson there is no task, whatever number was asked for.
    m_shown = m_tasks ? task : 0;
    const bool haveTask = m_shown >= 1;
    for (QPushButton *b : std::as_const(m_needTask))
        b->setEnabled(haveTask);
    m_text->setEnabled(haveTask);
    m_save->setEnabled(haveTask);
    QStringList lines;
    if (haveTask)
        runHandler([&] { lines = m_tasks->lines(m_shown); });
    {
        // Loading is not typing: textEdited must not run while m_savedText still belongs to the
        // previous task.
        const QSignalBlocker block(m_text);
        m_text->setPlainText(lines.join(u'\n'));
        // Read back from the field instead of using the joined lines, because toPlainText may
        // return some characters changed. Compared like with like, a freshly loaded text does not
        // count as unsaved.
        m_savedText = m_lastGoodText = m_text->toPlainText();
    }
    fillList();
    markAnswerLine();
    m_message->clear();
    updateMark();
    emit taskChosen(m_shown);
}

void TaskPanel::markAnswerLine()
{
    // The last line that is not blank is what the grid will show.
    QTextBlock block = m_text->document()->lastBlock();
    // Blank lines at the end are passed over, so "кот" followed by two empty lines still marks
    // "кот". The block ends up invalid when there is nothing but blank lines.
    while (block.isValid() && block.text().trimmed().isEmpty())
        block = block.previous();
    QList<QTextEdit::ExtraSelection> marks;
    if (block.isValid()) {
        QTextEdit::ExtraSelection mark;
        mark.cursor = QTextCursor(block);
        mark.format.setBackground(QColor(255, 240, 170));
        // Colours the line across the whole field although the cursor selects nothing.
        mark.format.setProperty(QTextFormat::FullWidthSelection, true);
        marks.append(mark);
    }
    m_text->setExtraSelections(marks);
    if (m_newTask && !block.isValid())
        m_answer->setText(QStringLiteral("Новое задание: введите текст, последняя строка — ответ."));
    else
        m_answer->setText(block.isValid() ? QStringLiteral("Ответ в таблице: %1").arg(block.text())
                                          : QStringLiteral("Ответа нет: введите его последней строкой."));
}

void TaskPanel::textEdited()
{
    const QString text = m_text->toPlainText();
    QString bad;
    for (const QString &line : text.split(u'\n')) {
        bad = edit::firstUnwritable(line);
        if (!bad.isEmpty())
            break;
    }
    // The whole edit is taken back, so a paste holding one such character is refused entirely.
    // Example for the caret: with 10 good characters and the caret at 4, typing one makes 11 and
    // moves it to 5; 5 - (11 - 10) is 4 again.
    if (!bad.isEmpty()) {
        // The character is taken out again at once; the caret stays where the teacher typed.
        const int position = qMax(0, m_text->textCursor().position() - int(text.size() - m_lastGoodText.size()));
        {
            const QSignalBlocker block(m_text);
            m_text->setPlainText(m_lastGoodText);
            QTextCursor cursor = m_text->textCursor();
            // Typing over a selection makes the text shorter and the difference negative, which
            // could put the caret past the end.
            cursor.setPosition(qMin(position, int(m_lastGoodText.size())));
            m_text->setTextCursor(cursor);
        }
        m_message->setText(edit::unwritableMessage(bad));
        // m_lastGoodText, the answer mark and the unsaved mark still fit the restored text, so
        // only the message changes.
        return;
    }
    m_lastGoodText = text;
    m_message->clear();
    markAnswerLine();
    updateMark();
}

bool TaskPanel::textUnsaved() const
{
    if (!m_tasks)
        return false;
    const QString text = m_text->toPlainText();
    // A new task holding only blanks counts as nothing to save and disappears without a question;
    // in an existing task any difference counts, even in blanks.
    if (m_newTask)
        return !text.trimmed().isEmpty();
    return m_shown >= 1 && text != m_savedText;
}

// The list's line and the window's title say whether the text is saved.
void TaskPanel::updateMark()
{
    const bool unsaved = textUnsaved();
    // Runs on each keystroke, while fillList looks up every task's files, so the list is rebuilt
    // only when the state flips.
    if (unsaved == m_wasUnsaved)
        return;
    m_wasUnsaved = unsaved;
    fillList();
    emit textUnsavedChanged(unsaved);
}

// True means that the teacher may move on, also when there was nothing to save. On failure the
// field and the shown task stay as they are, and `why` gets the reason.
bool TaskPanel::keepText(QString *why)
{
    if (!textUnsaved())
        return true;
    const QStringList lines = m_text->toPlainText().split(u'\n');
    int task = m_newTask ? 0 : m_shown;
    const bool added = task == 0;
    try {
        if (task >= 1) {
            m_history->run(new edit::SaveTextStep(*m_history, m_tasks->folder(), m_base, task, lines));
        } else {
            auto *step = new edit::AddTaskStep(*m_history, m_tasks->folder(), m_base, lines);
            m_history->run(step);
            // The number exists only after run(), when the step's first apply has set it.
            task = step->task();
        }
    } catch (const AppError &e) {
        // The text stays in the field as typed, and the teacher with it.
        if (why)
            *why = e.message();
        m_message->setText(e.message());
        return false;
    }
    // Reads the text back as it was written and ends the new-task state, so the unsaved mark is
    // gone before the signals go out.
    showTask(task);
    emit changed();
    emit status(added ? QStringLiteral("Задание %1 добавлено.").arg(task) : QStringLiteral("Текст задания %1 сохранён.").arg(task));
    return true;
}

// The form for actions of the teacher: a failure is also told in a dialog, so callers need only
// stop.
bool TaskPanel::keepText()
{
    QString why;
    if (keepText(&why))
        return true;
    dialogs::error(QStringLiteral("Текст задания %1 не сохранён: %2").arg(typedTask()).arg(why));
    return false;
}

// The list is read again even after a failure, since the files may have changed before the error;
// changed() goes out only for a finished step.
void TaskPanel::finishStep(bool done, int select)
{
    refresh(select);
    if (done)
        emit changed();
}

void TaskPanel::newTask()
{
    if (!m_tasks || !keepText())
        return;
    // Counted after keepText, which may itself have just added a task and filled the lesson.
    if (m_tasks->count() >= lesson::maxTasks) {
        dialogs::inform(m_page, QStringLiteral("Новое задание"), edit::LessonTasks::fullMessage());
        return;
    }
    // Nothing is written yet: the task lives only in the field and in the last line of the list
    // until keepText runs AddTaskStep.
    m_newTask = true;
    m_shown = 0;
    for (QPushButton *b : std::as_const(m_needTask))
        b->setEnabled(false);
    m_text->setEnabled(true);
    m_save->setEnabled(true);
    {
        const QSignalBlocker block(m_text);
        m_text->clear();
        m_savedText = m_lastGoodText = QString();
    }
    fillList();
    markAnswerLine();
    m_message->clear();
    emit taskChosen(0);
    m_text->setFocus();
}

void TaskPanel::saveText()
{
    if (!m_tasks)
        return;
    if (!textUnsaved()) {
        emit status(m_newTask ? QStringLiteral("Введите текст задания: последняя строка — ответ.")
                              : QStringLiteral("Текст задания %1 уже сохранён.").arg(m_shown));
        return;
    }
    // The result is not needed, as keepText has already told the teacher of a failure.
    keepText();
}

void TaskPanel::moveTask(int by)
{
    const int task = currentTask();
    // The bounds come before keepText, so pressing "Выше" on task 1 (1 - 1 is 0) neither moves nor
    // saves anything. The text is saved before the move, while its number is still right.
    if (!m_tasks || task < 1 || task + by < 1 || task + by > m_tasks->count() || !keepText())
        return;
    const bool done = runHandler([&] { m_history->run(new edit::MoveTaskStep(*m_history, m_tasks->folder(), m_base, task, task + by)); });
    // The selection follows the moved task, or stays where it was if the move failed.
    finishStep(done, done ? task + by : task);
}

void TaskPanel::removeTask()
{
    const int task = currentTask();
    // Unsaved text is written first, so that undoing the removal brings back what was typed and
    // not an older version.
    if (!m_tasks || task < 1 || !keepText())
        return;
    // Not asked: Ctrl+Z brings the task back, its three files as they were.
    const QString answer = m_tasks->answer(task);
    const bool done = runHandler([&] { m_history->run(new edit::RemoveTaskStep(*m_history, m_tasks->folder(), m_base, task, answer)); });
    // Task 4 gives way to 3 and task 1 to the new task 1, the same place the step itself records.
    finishStep(done, done ? qMax(1, task - 1) : task);
    if (done)
        emit status(QStringLiteral("Задание %1 «%2» удалено с его звуком и картинкой; задания после него сдвинулись вверх. "
                                   "Ctrl+Z вернёт его.").arg(task).arg(answer));
}

// A file or a picture dragged onto a task's line goes to that task; in the list, Enter goes on
// to the task's text and Delete removes the task.
bool TaskPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // The field is enabled for an existing or a new task; with neither, Enter stays with the
        // list.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_text->isEnabled()) {
            m_text->setFocus();
            m_text->moveCursor(QTextCursor::End);
            return true;
        }
        // On the line of an unwritten task currentTask() is 0, and Delete is left to the list.
        if (key == Qt::Key_Delete && currentTask() >= 1) {
            removeTask();
            return true;
        }
        return false;
    }
    if (watched != m_list->viewport())
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // Enter and move events both derive from QDropEvent, so one cast serves the two.
        auto *drag = static_cast<QDropEvent *>(event);
        const QListWidgetItem *item = m_list->itemAt(drag->position().toPoint());
        // The line of a new task lies at row count() and so refuses the drop: it has no number on
        // disk to take a file.
        const bool onTask = item && m_list->row(item) < (m_tasks ? m_tasks->count() : 0);
        if (onTask && edit::mayDrop(drag->mimeData()))
            drag->acceptProposedAction();
        else
            drag->ignore();
        // Handled here in full; passed on, the list's own drag handling could change the answer
        // just given.
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        const QListWidgetItem *item = m_list->itemAt(drop->position().toPoint());
        if (!item || !m_tasks)
            return true;
        const int task = m_list->row(item) + 1;
        // Read before keepText, which may open a dialog; the mime data belongs to the drag and
        // should not be relied on later.
        const edit::Dropped what = edit::readDrop(drop->mimeData());
        drop->acceptProposedAction();
        // The target is put on screen before dropped() goes out, so receivers find it as the
        // current task. If the old text cannot be saved, the drop is given up.
        if (task != m_shown || m_newTask) {
            if (!keepText())
                return true;
            showTask(task);
        }
        emit dropped(task, what);
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}
