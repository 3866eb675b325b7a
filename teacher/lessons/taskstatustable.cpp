/*
 * Shows one lesson's tasks as read-only rows, keeping its own copy of the list in which row N is
 * entry N. Selection changes are turned back into a task through that copy and announced with a
 * pointer into it, so such a pointer must not be kept past the next setTasks. Play requests carry
 * no task; the receiver asks for the current one.
 */
#include "teacher/lessons/taskstatustable.h"

#include "platform/plaintext.h"
#include "teacher/lessons/severitystyle.h"

#include <QHeaderView>
#include <QKeyEvent>

TaskStatusTable::TaskStatusTable(QWidget *parent)
    : QTableWidget(0, ColumnCount, parent)
{
    setHorizontalHeaderLabels({QStringLiteral("№"), QStringLiteral("Ответ"), QStringLiteral("Звук"), QStringLiteral("Картинка")});
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // With editing off, a double click is free to mean play.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(AnswerColumn, QHeaderView::Stretch);
    horizontalHeader()->setSectionResizeMode(NumberColumn, QHeaderView::ResizeToContents);
    horizontalHeader()->setSectionResizeMode(SoundColumn, QHeaderView::ResizeToContents);
    horizontalHeader()->setSectionResizeMode(PictureColumn, QHeaderView::ResizeToContents);
    connect(this, &QTableWidget::itemSelectionChanged, this, [this] { emit taskChosen(currentTask()); });
    connect(this, &QTableWidget::cellDoubleClicked, this, [this] { emit playRequested(); });
}

QString TaskStatusTable::soundText(check::FileState state)
{
    switch (state) {
    case check::FileState::Ok: return QStringLiteral("есть ▶");
    case check::FileState::Missing: return QStringLiteral("нет файла");
    case check::FileState::Empty: return QStringLiteral("пустой файл");
    case check::FileState::TooLarge: return QStringLiteral("слишком большой файл");
    default: return QStringLiteral("не проигрывается");
    }
}

// A picture of 800 by 600 in state Ok reads "есть, 800×600". The size appears only for Ok and
// Large; states without a case, Empty among them, read as not opening.
QString TaskStatusTable::pictureText(const check::TaskInfo &task)
{
    const QString size = QStringLiteral("%1×%2").arg(task.pictureSize.width()).arg(task.pictureSize.height());
    switch (task.picture) {
    case check::FileState::Ok: return QStringLiteral("есть, ") + size;
    case check::FileState::Missing: return QStringLiteral("нет файла");
    case check::FileState::Large: return QStringLiteral("слишком большая, ") + size;
    case check::FileState::TooLarge: return QStringLiteral("не показывается: слишком большая");
    default: return QStringLiteral("не открывается");
    }
}

void TaskStatusTable::setTasks(const QList<check::TaskInfo> &tasks)
{
    // Replaced before the rows change: removing rows can move the selection, and the handler then
    // looks the task up in m_tasks.
    m_tasks = tasks;
    clearContents();
    setRowCount(int(tasks.size()));
    const QColor bad = severityColour(check::Severity::Error);
    for (int row = 0; row < tasks.size(); ++row) {
        const check::TaskInfo &t = tasks.at(row);
        auto *number = new QTableWidgetItem(QString::number(t.number));
        number->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        setItem(row, NumberColumn, number);
        // An answer of spaces alone counts as empty and gets the red placeholder, since a blank
        // cell would hide the problem. Other answers are shown untrimmed.
        auto *answer = new QTableWidgetItem(t.answer.trimmed().isEmpty() ? QStringLiteral("(пусто)") : t.answer);
        if (t.answer.trimmed().isEmpty())
            answer->setForeground(bad);
        setItem(row, AnswerColumn, answer);
        auto *sound = new QTableWidgetItem(soundText(t.sound));
        if (t.sound != check::FileState::Ok)
            sound->setForeground(bad);
        // A sound that is not Ok shows its path here, so the teacher can see which file is meant.
        sound->setToolTip(t.sound == check::FileState::Ok ? QStringLiteral("Двойной щелчок или Enter: прослушать вопрос") : plaintext::tooltip(t.soundPath));
        setItem(row, SoundColumn, sound);
        // Large is a warning, as the picture is still usable; the other states besides Ok are
        // errors.
        auto *picture = new QTableWidgetItem(pictureText(t));
        if (t.picture == check::FileState::Large)
            picture->setForeground(severityColour(check::Severity::Warning));
        else if (t.picture != check::FileState::Ok)
            picture->setForeground(bad);
        setItem(row, PictureColumn, picture);
    }
}

// Whole rows are selected one at a time, so the first selected item gives the row. The range check
// yields nullptr for a row that m_tasks does not hold.
const check::TaskInfo *TaskStatusTable::currentTask() const
{
    const QList<QTableWidgetItem *> selected = selectedItems();
    if (selected.isEmpty())
        return nullptr;
    const int row = selected.first()->row();
    return row >= 0 && row < m_tasks.size() ? &m_tasks.at(row) : nullptr;
}

// Looks up the task's number, not its row: with tasks 1, 2, 4, number 4 selects row 2. The first
// match wins, and an unknown number leaves the selection alone.
void TaskStatusTable::selectTask(int number)
{
    for (int row = 0; row < m_tasks.size(); ++row) {
        if (m_tasks.at(row).number == number) {
            selectRow(row);
            scrollToItem(item(row, 0));
            return;
        }
    }
}

// Enter is consumed only when a task is selected; other keys go to the base class, which keeps
// arrow navigation working.
void TaskStatusTable::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentTask()) {
        emit playRequested();
        return;
    }
    QTableWidget::keyPressEvent(event);
}
