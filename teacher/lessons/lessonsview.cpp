/*
 * Shows a check report as linked panes: lessons, the chosen lesson's tasks, the chosen task's
 * picture and sound, and below them the table of findings. setReport stores the report first and
 * then fills the panes from it. Choosing a lesson leads to showLesson, which fills the task table,
 * and choosing a task leads to showTask, which sets the preview and the play button. A finding
 * works the other way: findingActivated selects its lesson and then its task. The rows of the
 * findings table are indexes into m_shownFindings, so the two must keep the same order.
 */
#include "teacher/lessons/lessonsview.h"

#include "lessonbase/questionpicture.h"
#include "platform/ioerror.h"
#include "platform/plaintext.h"
#include "teacher/lessons/lessonlist.h"
#include "teacher/lessons/severitystyle.h"
#include "teacher/lessons/taskstatustable.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// Both the fixed size of the picture label and the box each picture is scaled into.
const QSize previewSize(400, 300);
}

// `soundDeviceMissing` may be an empty function; playSelected then takes it that there is a
// device.
LessonsView::LessonsView(SoundOutput &sound, std::function<bool()> soundDeviceMissing, QWidget *parent)
    : QWidget(parent)
    , m_sound(sound)
    , m_soundDeviceMissing(std::move(soundDeviceMissing))
    , m_lessons(new LessonList(this))
    , m_tasks(new TaskStatusTable(this))
    , m_findings(new QTableWidget(0, 4, this))
    , m_picture(new QLabel(this))
    , m_pictureCaption(new QLabel(this))
    , m_soundStatus(new QLabel(this))
    , m_summary(new QLabel(this))
    , m_play(new QPushButton(QStringLiteral("Прослушать вопрос"), this))
{
    // The widgets exist already with this view as parent; splitPanes moves them into the panes'
    // layouts, which become their place in the window.
    setUpControls();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(splitPanes());

    connect(m_lessons, &QListWidget::currentRowChanged, this, &LessonsView::showLesson);
    connect(m_tasks, &TaskStatusTable::taskChosen, this, &LessonsView::showTask);
    connect(m_tasks, &TaskStatusTable::playRequested, this, &LessonsView::playSelected);
    connect(m_play, &QPushButton::clicked, this, &LessonsView::playSelected);
    // Enter reaches the table as an activation and a mouse click as cellClicked, so both are
    // connected. One choice may run the handler twice, which selects the same task again.
    connect(m_findings, &QTableWidget::cellActivated, this, [this](int row, int) { findingActivated(row); });
    connect(m_findings, &QTableWidget::cellClicked, this, [this](int row, int) { findingActivated(row); });
    // Puts the preview into its state for no task, so the view is complete before any report
    // arrives.
    showTask(nullptr);
}

void LessonsView::setUpControls()
{
    // A fixed size keeps the pane from moving as pictures of different shapes are chosen.
    m_picture->setFixedSize(previewSize);
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setFrameShape(QFrame::StyledPanel);
    m_pictureCaption->setWordWrap(true);
    m_soundStatus->setWordWrap(true);
    // What these show comes from the base folder's files, which anyone may have written.
    for (QLabel *label : {m_picture, m_pictureCaption, m_soundStatus, m_summary})
        label->setTextFormat(Qt::PlainText);
    // showTask enables it for a task whose sound can be played.
    m_play->setEnabled(false);
    m_play->setToolTip(QStringLiteral("Вопрос звучит так же, как в викторине (Enter или двойной щелчок по заданию)"));

    // The order of the columns is that of the cells in fillFindings, which also colours column 2
    // and gives column 3 a tooltip by number.
    m_findings->setHorizontalHeaderLabels(
        {QStringLiteral("Занятие"), QStringLiteral("Задание"), QStringLiteral("Важность"), QStringLiteral("Что не так и как исправить")});
    m_findings->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_findings->setSelectionMode(QAbstractItemView::SingleSelection);
    m_findings->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Each finding is shown whole, on as many lines as it takes.
    m_findings->setWordWrap(true);
    m_findings->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_findings->verticalHeader()->hide();
    m_findings->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_findings->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    m_findings->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    // The text column takes the width the others leave; that width decides how its lines wrap and
    // so how tall the rows are.
    m_findings->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);

    m_findings->setAccessibleName(QStringLiteral("Что нашла проверка"));
    m_lessons->setAccessibleName(QStringLiteral("Занятия (menu.txt)"));
    m_tasks->setAccessibleName(QStringLiteral("Задания занятия"));
    m_picture->setAccessibleName(QStringLiteral("Картинка задания"));
}

// Lessons, tasks and the chosen task's picture and sound at the top; the findings below.
QSplitter *LessonsView::splitPanes()
{
    auto *lessonsBox = new QWidget(this);
    auto *lessonsLayout = new QVBoxLayout(lessonsBox);
    lessonsLayout->setContentsMargins(0, 0, 0, 0);
    lessonsLayout->addWidget(new QLabel(QStringLiteral("Занятия (menu.txt):"), lessonsBox));
    lessonsLayout->addWidget(m_lessons);

    auto *tasksBox = new QWidget(this);
    auto *tasksLayout = new QVBoxLayout(tasksBox);
    tasksLayout->setContentsMargins(0, 0, 0, 0);
    tasksLayout->addWidget(new QLabel(QStringLiteral("Задания занятия:"), tasksBox));
    tasksLayout->addWidget(m_tasks);

    auto *taskSide = new QWidget(this);
    auto *sideLayout = new QVBoxLayout(taskSide);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    sideLayout->addWidget(m_picture);
    sideLayout->addWidget(m_pictureCaption);
    sideLayout->addWidget(m_play);
    sideLayout->addWidget(m_soundStatus);
    sideLayout->addStretch();

    auto *top = new QSplitter(Qt::Horizontal, this);
    top->addWidget(lessonsBox);
    top->addWidget(tasksBox);
    top->addWidget(taskSide);
    top->setStretchFactor(0, 1);
    top->setStretchFactor(1, 3);
    // A stretch of 0 keeps this pane from growing with the window, as its picture would not grow;
    // the lists get the room.
    top->setStretchFactor(2, 0);

    auto *bottom = new QWidget(this);
    auto *bottomLayout = new QVBoxLayout(bottom);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    bottomLayout->addWidget(m_summary);
    bottomLayout->addWidget(m_findings);

    auto *split = new QSplitter(Qt::Vertical, this);
    split->addWidget(top);
    split->addWidget(bottom);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    return split;
}

// Can be called again with a newer report, and the chosen lesson is then kept where possible.
void LessonsView::setReport(const check::BaseReport &report)
{
    // Read before the list is refilled, which can change the current row. The lesson is kept by
    // position and not by name: row 4 stays row 4 if the new report is long enough, else row 0 is
    // chosen.
    const int keep = m_lessons->currentRow();
    // Stored before the list changes, because a change of row runs showLesson, which reads the
    // tasks from here.
    m_report = report;
    m_lessons->setLessons(report.lessons);
    fillFindings();
    m_summary->setText(QStringLiteral("Ошибок: %1, предупреждений: %2, сведений: %3")
                           .arg(report.count(check::Severity::Error))
                           .arg(report.count(check::Severity::Warning))
                           .arg(report.count(check::Severity::Information)));
    // With no lessons there is no row to select, so the task table and the preview are cleared
    // directly.
    if (report.lessons.isEmpty())
        showLesson(-1);
    else
        selectLesson(keep >= 0 && keep < report.lessons.size() ? keep : 0);
}

void LessonsView::selectLesson(int row)
{
    m_lessons->setCurrentRow(row);
    // Called directly because the list signals only a change: after a new report the row may be
    // the same while its tasks are not. When the row does change, the signal has run showLesson
    // too, so lessonSelected can come twice for one selection.
    showLesson(row);
}

void LessonsView::showLesson(int row)
{
    // Any row outside the report, such as the -1 of an empty list, shows an empty task table.
    if (row >= 0 && row < m_report.lessons.size())
        m_tasks->setTasks(m_report.lessons.at(row).tasks);
    else
        m_tasks->setTasks({});
    // Clears the old preview before a task is selected; done after the selection it would wipe out
    // the new task's preview.
    showTask(nullptr);
    if (!m_report.lessons.isEmpty() && row >= 0 && !m_tasks->tasks().isEmpty())
        m_tasks->selectRow(0);
    // Sent last, when the task table already belongs to the new lesson.
    emit lessonSelected(row);
}

// `task` may be null, meaning that none is chosen. It is used only during the call and not kept,
// so a later refill of the table leaves no stale pointer here.
void LessonsView::showTask(const check::TaskInfo *task)
{
    // Set before the early return, so the button is also disabled when there is no task.
    m_play->setEnabled(task && task->sound == check::FileState::Ok);
    if (!task) {
        m_picture->setPixmap({});
        m_picture->setText(QStringLiteral("Выберите задание"));
        m_pictureCaption->clear();
        return;
    }
    // Looked at within the check's bounds, and only when the check found a picture there.
    QImage image;
    // The file may have changed since the check. If it can no longer be read, the image stays null
    // and the branch for no picture is taken.
    if (task->picture == check::FileState::Ok || task->picture == check::FileState::Large) {
        try {
            image = picture::lookAt(task->picturePath).image;
        } catch (const AppError &) {
        }
    }
    if (!image.isNull()) {
        // The preview fits the box and keeps the proportions: 800×300 becomes 400×150, and a small
        // 100×100 picture is enlarged to 300×300. The caption gives the size before scaling.
        m_picture->setPixmap(QPixmap::fromImage(image.scaled(previewSize, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        m_pictureCaption->setText(QStringLiteral("Задание %1: картинка %2×%3").arg(task->number).arg(image.width()).arg(image.height()));
    } else {
        m_picture->setPixmap({});
        m_picture->setText(QStringLiteral("Картинки нет"));
        m_pictureCaption->setText(QStringLiteral("Задание %1: %2").arg(task->number).arg(TaskStatusTable::pictureText(*task)));
    }
}

void LessonsView::playSelected()
{
    const check::TaskInfo *task = m_tasks->currentTask();
    if (!task)
        return;
    // The disabled button does not cover this case: the task table asks for playing through its
    // own signal.
    if (task->sound != check::FileState::Ok) {
        m_soundStatus->setText(QStringLiteral("У задания %1 нет звука, который можно проиграть.").arg(task->number));
        return;
    }
    m_sound.golos(task->soundPath);
    // The function is tested before it is called, since calling an empty std::function throws. The
    // sound has been asked for by now, so this only decides what the teacher is told.
    if (m_soundDeviceMissing && m_soundDeviceMissing()) {
        m_soundStatus->setStyleSheet(QStringLiteral("color: #B00000"));
        m_soundStatus->setText(QStringLiteral("Звук не слышен: на этом компьютере не найдено звуковое устройство "
                                              "или звуковой сервер. Викторина здесь тоже будет молчать."));
        return;
    }
    // Removes the red that an earlier message about a missing device may have left.
    m_soundStatus->setStyleSheet({});
    m_soundStatus->setText(QStringLiteral("Звучит вопрос задания %1.").arg(task->number));
}

void LessonsView::fillFindings()
{
    // A copy in the order of the rows, from which findingActivated finds the lesson and task.
    // Sorting the table by itself would break that link.
    m_shownFindings = m_report.allFindings();
    // Removes the cells but keeps the column headings.
    m_findings->clearContents();
    m_findings->setRowCount(int(m_shownFindings.size()));
    for (int row = 0; row < m_shownFindings.size(); ++row) {
        const check::Finding &f = m_shownFindings.at(row);
        const QColor colour = severityColour(f.severity);
        const QStringList cells{f.lessonRow < 0 ? QStringLiteral("папка базы") : LessonList::shownName(f.lesson),
                                f.task > 0 ? QString::number(f.task) : QString(), check::severityName(f.severity), f.text()};
        for (int column = 0; column < cells.size(); ++column) {
            auto *item = new QTableWidgetItem(cells.at(column));
            if (column == 2)
                item->setForeground(colour);
            // Qt takes a tooltip that looks like markup for rich text, and this text can quote the
            // lesson's files, so it goes through plaintext::tooltip.
            if (column == 3)
                item->setToolTip(plaintext::tooltip(cells.at(column)));
            // The table takes ownership of the item.
            m_findings->setItem(row, column, item);
        }
    }
}

// A finding chosen in the list shows its lesson and task.
void LessonsView::findingActivated(int row)
{
    if (row < 0 || row >= m_shownFindings.size())
        return;
    const check::Finding &f = m_shownFindings.at(row);
    // A finding of the base folder has row -1 and no lesson to show, so the selection stays as it
    // is.
    if (f.lessonRow < 0 || f.lessonRow >= m_report.lessons.size())
        return;
    // A lesson already shown is not selected again, which would refill its tasks and send
    // lessonSelected once more.
    if (m_lessons->currentRow() != f.lessonRow)
        selectLesson(f.lessonRow);
    // Comes after the lesson's selection, because the task is looked for in the table as it is now
    // filled.
    if (f.task > 0)
        m_tasks->selectTask(f.task);
}
