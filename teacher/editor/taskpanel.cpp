#include "teacher/editor/taskpanel.h"

#include "lessonbase/lesson.h"
#include "platform/widgets/accessiblenames.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/handlers.h"
#include "teacher/editor/editorparts.h"
#include "teacher/editor/tasks.h"
#include "teacher/editor/writable.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QVBoxLayout>

TaskPanel::TaskPanel(QWidget *page) : QObject(page), m_page(page)
{
    buildList(page);
    buildText(page);
    openLesson({}, false);
}

TaskPanel::~TaskPanel() = default;

void TaskPanel::buildList(QWidget *page)
{
    m_listBox = new QGroupBox(QStringLiteral("Задания (ответы)"), page);
    auto *column = new QVBoxLayout(m_listBox);
    m_list = new QListWidget(m_listBox);
    m_list->setObjectName(QStringLiteral("taskList"));
    m_list->setAccessibleName(m_listBox->title());
    column->addWidget(m_list);
    m_add = edit::button(QStringLiteral("Новое задание"), "newTask", m_listBox, QKeySequence::New);
    auto *up = edit::button(QStringLiteral("Выше"), "taskUp", m_listBox);
    auto *down = edit::button(QStringLiteral("Ниже"), "taskDown", m_listBox);
    auto *remove = edit::button(QStringLiteral("Удалить задание"), "removeTask", m_listBox);
    m_try = edit::button(QStringLiteral("Попробовать в викторине"), "tryLesson", m_listBox, QKeySequence(Qt::Key_F9));
    for (QPushButton *b : {m_add, up, down, remove, m_try})
        column->addWidget(b);
    nameInContext(QStringLiteral("Задание"), {m_add, up, down, remove, m_try});
    m_needTask = {up, down, remove};

    connect(m_list, &QListWidget::currentRowChanged, this, &TaskPanel::showTask);
    connect(m_add, &QPushButton::clicked, this, &TaskPanel::newTask);
    connect(up, &QPushButton::clicked, this, [this] { moveTask(-1); });
    connect(down, &QPushButton::clicked, this, [this] { moveTask(1); });
    connect(remove, &QPushButton::clicked, this, &TaskPanel::removeTask);
    connect(m_try, &QPushButton::clicked, this, &TaskPanel::tryRequested);
}

void TaskPanel::buildText(QWidget *page)
{
    m_textBox = new QWidget(page);
    auto *column = new QVBoxLayout(m_textBox);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new QLabel(
        QStringLiteral("Текст задания. Последняя строка — ответ, который ученик ищет в таблице;\n"
                       "строки над ней — подсказка."),
        m_textBox));
    m_text = new QPlainTextEdit(m_textBox);
    m_text->setObjectName(QStringLiteral("taskText"));
    m_text->setMaximumHeight(120);
    m_text->setAccessibleName(QStringLiteral("Текст задания"));
    column->addWidget(m_text);
    m_answer = new QLabel(m_textBox);
    m_answer->setObjectName(QStringLiteral("answer"));
    column->addWidget(m_answer);
    m_message = new QLabel(m_textBox);
    m_message->setObjectName(QStringLiteral("message"));
    m_message->setStyleSheet(QStringLiteral("color: #b00000"));
    column->addWidget(m_message);
    m_save = edit::button(QStringLiteral("Сохранить текст"), "saveText", m_textBox, QKeySequence::Save);
    column->addWidget(m_save);
    connect(m_text, &QPlainTextEdit::textChanged, this, &TaskPanel::textEdited);
    connect(m_save, &QPushButton::clicked, this, &TaskPanel::saveText);
}

void TaskPanel::openLesson(const QString &folder, bool lessonChosen, const QString &baseDir)
{
    m_tasks.reset();
    if (!folder.isEmpty())
        m_tasks = std::make_unique<edit::LessonTasks>(folder, edit::FileLayer::standard(), baseDir);
    m_add->setEnabled(m_tasks != nullptr);
    m_try->setEnabled(lessonChosen);
    refresh(1);
}

void TaskPanel::refresh(int select)
{
    {
        const QSignalBlocker block(m_list);
        m_list->clear();
        if (m_tasks) {
            runHandler([&] {
                for (int n = 1; n <= m_tasks->count(); ++n)
                    m_list->addItem(m_tasks->summary(n));
            });
        }
        m_list->setCurrentRow(qMin(select, m_list->count()) - 1);
    }
    m_newTask = false;
    showTask();
}

int TaskPanel::currentTask() const
{
    return m_list->currentRow() + 1;
}

void TaskPanel::selectTask(int task)
{
    m_list->setCurrentRow(task - 1);
}

void TaskPanel::showTask()
{
    const int task = m_tasks && !m_newTask ? currentTask() : 0;
    const bool haveTask = task >= 1;
    for (QPushButton *b : std::as_const(m_needTask))
        b->setEnabled(haveTask);
    m_text->setEnabled(haveTask || m_newTask);
    m_save->setEnabled(haveTask || m_newTask);
    QStringList lines;
    if (haveTask)
        runHandler([&] { lines = m_tasks->lines(task); });
    {
        const QSignalBlocker block(m_text);
        m_text->setPlainText(lines.join(u'\n'));
        m_lastGoodText = m_text->toPlainText();
    }
    markAnswerLine();
    m_message->clear();
    emit taskChosen(task);
}

void TaskPanel::markAnswerLine()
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

void TaskPanel::textEdited()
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
        m_message->setText(edit::unwritableMessage(bad));
        return;
    }
    m_lastGoodText = text;
    m_message->clear();
    markAnswerLine();
}

void TaskPanel::finishStep(bool done, int select)
{
    refresh(select);
    if (done)
        emit changed();
}

void TaskPanel::newTask()
{
    if (!m_tasks)
        return;
    if (m_tasks->count() >= lesson::maxTasks) {
        dialogs::inform(m_page, QStringLiteral("Новое задание"), edit::LessonTasks::fullMessage());
        return;
    }
    {
        const QSignalBlocker block(m_list);
        m_list->setCurrentRow(-1);
    }
    m_newTask = true;
    showTask();
    m_answer->setText(QStringLiteral("Новое задание: введите текст, последняя строка — ответ, и сохраните."));
    m_text->setFocus();
}

void TaskPanel::saveText()
{
    if (!m_tasks)
        return;
    const QStringList lines = m_text->toPlainText().split(u'\n');
    int task = m_newTask ? 0 : currentTask();
    const bool done = runHandler([&] {
        if (task >= 1)
            m_tasks->setLines(task, lines);
        else
            task = m_tasks->addTask(lines);
    });
    // A text that could not be saved stays in the field as typed.
    if (done && task >= 1)
        finishStep(true, task);
}

void TaskPanel::moveTask(int by)
{
    const int task = currentTask();
    if (!m_tasks || task < 1 || task + by < 1 || task + by > m_tasks->count())
        return;
    const bool done = runHandler([&] { m_tasks->moveTask(task, task + by); });
    finishStep(done, done ? task + by : task);
}

void TaskPanel::removeTask()
{
    const int task = currentTask();
    if (!m_tasks || task < 1)
        return;
    if (!dialogs::ask(m_page, QStringLiteral("Удалить задание"),
                      QStringLiteral("Удалить задание %1 «%2» с его звуком и картинкой? Задания после него "
                                     "сдвинутся на одно место вверх.")
                          .arg(QString::number(task), m_tasks->answer(task))))
        return;
    const bool done = runHandler([&] { m_tasks->removeTask(task); });
    finishStep(done, done ? qMax(1, task - 1) : task);
}
