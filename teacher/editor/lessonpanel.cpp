/*
 * Shows the lines of menu.txt as a list and turns the buttons into steps run through the shared
 * History, so that they can be undone. A step asks mayLeave where typed text could be lost, runs
 * inside runHandler, and ends in finishStep, which rereads the list and announces a change.
 * Rereading goes through refresh and chosen, which sends out the lesson's folder and shows its
 * findings. List rows and menu rows share one numbering, and m_shownRow remembers the row last
 * sent out. The history must be set before a step is run.
 */
#include "teacher/editor/lessonpanel.h"

#include "lessonbase/lesson.h"
#include "platform/files.h"
#include "platform/widgets/accessiblenames.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/handlers.h"
#include "teacher/editor/editorparts.h"
#include "teacher/editor/history.h"
#include "teacher/editor/lessonlevel.h"
#include "teacher/editor/menu.h"
#include "teacher/editor/steps.h"
#include "teacher/editor/tasks.h"
#include "teacher/editor/writable.h"

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

LessonPanel::LessonPanel(QWidget *parent) : QGroupBox(QStringLiteral("&Занятия"), parent)
{
    auto *column = new QVBoxLayout(this);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("lessonList"));
    m_list->setAccessibleName(QStringLiteral("Занятия"));
    column->addWidget(m_list);
    auto *create = edit::button(QStringLiteral("Новое занятие..."), "createLesson", this, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N));
    auto *rename = edit::button(QStringLiteral("Переименовать..."), "renameLesson", this, QKeySequence(Qt::Key_F2));
    auto *up = edit::button(QStringLiteral("Выше"), "lessonUp", this);
    auto *down = edit::button(QStringLiteral("Ниже"), "lessonDown", this);
    auto *remove = edit::button(QStringLiteral("Удалить в корзину"), "removeLesson", this);
    auto *level = edit::button(QStringLiteral("Выровнять громкость"), "levelLoudness", this);
    for (QPushButton *b : {create, rename, up, down, remove, level})
        column->addWidget(b);
    nameInContext(QStringLiteral("Занятие"), {create, rename, up, down, remove, level});
    // The create button is left out: it must work in a base that has no lessons yet. chosen
    // enables and disables the rest.
    m_needLesson = {rename, up, down, remove, level};
    m_buttons = column;
    m_findings = new QListWidget(this);
    m_findings->setObjectName(QStringLiteral("findings"));
    // Each finding is read whole, wrapped to the column's width.
    m_findings->setWordWrap(true);
    m_findings->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_findings->setResizeMode(QListView::Adjust);
    m_findings->setAccessibleName(QStringLiteral("Проверка занятия"));
    auto *findingsCaption = new QLabel(QStringLiteral("Проверка занятия:"), this);
    findingsCaption->setBuddy(m_findings);
    m_findingsCaption = findingsCaption;
    column->addWidget(findingsCaption);
    column->addWidget(m_findings);

    connect(m_list, &QListWidget::currentRowChanged, this, &LessonPanel::rowChosen);
    connect(create, &QPushButton::clicked, this, &LessonPanel::createLesson);
    connect(rename, &QPushButton::clicked, this, &LessonPanel::renameLesson);
    connect(up, &QPushButton::clicked, this, [this] { moveLesson(-1); });
    connect(down, &QPushButton::clicked, this, [this] { moveLesson(1); });
    connect(remove, &QPushButton::clicked, this, &LessonPanel::removeLesson);
    connect(level, &QPushButton::clicked, this, &LessonPanel::levelLoudness);
    // With no base open this leaves the list empty and, through chosen, disables the buttons that
    // need a lesson.
    refresh(-1);
}

LessonPanel::~LessonPanel() = default;

// Replaces the menu and selects the first line, or none in an empty menu. mayLeave is not asked
// here, so text typed for the previous base is the caller's concern.
void LessonPanel::openBase(const QString &baseDir)
{
    m_base = baseDir;
    m_menu = std::make_unique<edit::Menu>(baseDir);
    refresh(0);
}

int LessonPanel::currentLesson() const
{
    return m_list->currentRow();
}

QString LessonPanel::currentLine() const
{
    // value gives an empty string for a row past the end, so a menu that has become shorter does
    // no harm here.
    return m_menu && currentLesson() >= 0 ? m_menu->lines().value(currentLesson()) : QString();
}

void LessonPanel::addMenuButton(const QString &text, const char *name, QMenu *menu)
{
    auto *b = edit::button(text, name, this);
    b->setMenu(menu);
    nameInContext(QStringLiteral("Занятие"), {b});
    // Under the lesson's own buttons, above the checker's findings.
    m_buttons->insertWidget(m_buttons->indexOf(m_findingsCaption), b);
}

void LessonPanel::selectLesson(int row)
{
    m_list->setCurrentRow(row);
}

// Rebuilds the list from the menu and selects the row nearest to `select`. If the menu cannot be
// read, `lines` stays empty and no lesson is chosen.
void LessonPanel::refresh(int select)
{
    QStringList lines;
    if (m_menu)
        runHandler([&] { lines = m_menu->lines(); });
    {
        // Clearing and filling the list moves its current row. Unblocked, that would call
        // rowChosen for passing rows and ask mayLeave in the middle of the rebuild; chosen runs
        // once afterwards instead.
        const QSignalBlocker block(m_list);
        m_list->clear();
        // An empty menu line still gets a row, or the rows below it would no longer match the
        // menu's numbering.
        for (const QString &line : std::as_const(lines))
            m_list->addItem(line.isEmpty() ? QStringLiteral("(пустая строка)") : line);
        // With three lines a request for row 5 gives row 2; with none the upper bound is -1, which
        // selects nothing.
        m_list->setCurrentRow(qBound(-1, select, int(lines.size()) - 1));
    }
    chosen();
}

bool LessonPanel::mayLeave()
{
    // Without a check set, leaving is always allowed.
    return !m_beforeLeaving || m_beforeLeaving();
}

void LessonPanel::rowChosen(int row)
{
    if (row == m_shownRow)
        return;
    if (!mayLeave()) {
        // m_shownRow still names the lesson being edited, since only chosen moves it. The
        // selection returns there with signals blocked, so the refused choice is not handled a
        // second time.
        const QSignalBlocker block(m_list);
        m_list->setCurrentRow(m_shownRow);
        return;
    }
    chosen();
}

// The chosen lesson's folder, a staged change left by an interrupted step put right first.
void LessonPanel::chosen()
{
    const int row = currentLesson();
    m_shownRow = row;
    for (QPushButton *b : std::as_const(m_needLesson))
        b->setEnabled(row >= 0);
    QString folder;
    if (m_menu && row >= 0) {
        const QString line = m_menu->lines().value(row);
        if (m_menu->namesOwnFolder(row))
            edit::LessonTasks::recover(lesson::lessonFolder(m_base, line));
        // An empty line names the base folder itself, which is no lesson to edit.
        if (!line.isEmpty())
            folder = files::findFolder(lesson::lessonFolder(m_base, line));
    }
    // Sent after each refresh, even when the same row stays chosen, so receivers must cope with a
    // repeat.
    emit lessonChosen(folder, row);
    showFindings();
}

void LessonPanel::showFindings()
{
    m_findings->clear();
    const int row = currentLesson();
    // The list then stays blank, which differs from the "no remarks" line shown for a lesson that
    // was checked and found in order.
    if (!m_findingsSource || !m_menu || row < 0)
        return;
    const QStringList found = m_findingsSource(m_base, m_menu->lines().value(row));
    m_findings->addItems(found.isEmpty() ? QStringList{QStringLiteral("Замечаний нет.")} : found);
}

// Every question of the chosen lesson brought to one loudness, each file written whole.
void LessonPanel::levelLoudness()
{
    const int row = currentLesson();
    const QString line = m_menu && row >= 0 ? m_menu->lines().value(row) : QString();
    // An empty menu line stands for the base folder itself, so it is given no folder here and the
    // levelling stops below.
    const QString folder = line.isEmpty() ? QString() : files::findFolder(lesson::lessonFolder(m_base, line));
    if (folder.isEmpty())
        return;
    edit::LessonLevelling done;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Every sound that changes is written in one step, undone as one.
    bool finished = runHandler([&] { done = edit::levelLesson(folder); });
    // levelLesson has written nothing so far. The step is made only when some sound changes, so a
    // lesson already level adds no entry to the history.
    if (finished && !done.sounds.isEmpty())
        finished = runHandler([&] {
            m_history->run(new edit::LevelSoundsStep(*m_history,
                                                     QStringLiteral("Выравнивание громкости занятия «%1»\nвыравнивание громкости занятия «%1»")
                                                         .arg(line),
                                                     folder, m_base, row, done.sounds));
        });
    // Restored on success and failure alike, and before the message, so that the dialog does not
    // open under the wait cursor.
    QApplication::restoreOverrideCursor();
    if (finished)
        dialogs::inform(this, QStringLiteral("Выровнять громкость"), done.summary());
    finishStep(finished && !done.sounds.isEmpty(), row);
}

// The folder decides and the row is the fallback: if the place says row 2 but its folder is now
// found at row 4, row 4 is chosen. A place with neither leaves the current row selected.
void LessonPanel::showPlace(const edit::Place &place)
{
    int row = place.menuRow;
    if (m_menu && !place.lessonDir.isEmpty()) {
        const QStringList lines = m_menu->lines();
        for (int i = 0; i < lines.size(); ++i) {
            if (!lines.at(i).isEmpty() && files::findFolder(lesson::lessonFolder(m_base, lines.at(i))) == place.lessonDir)
                row = i;
        }
    }
    refresh(row >= 0 ? row : currentLesson());
}

// The list is reread even after a failed step, since the disk may differ from what is shown. The
// refresh comes first, so receivers of changed find the panel up to date.
void LessonPanel::finishStep(bool done, int select)
{
    refresh(select);
    if (done)
        emit changed();
}

// Cancelling and confirming an empty field both return an empty string, which the callers take as
// "do nothing".
QString LessonPanel::askLessonName(const QString &title, const QString &start)
{
    // A letter the quiz cannot write is refused as it is typed, and the label says why.
    const auto name = dialogs::text(this, title, QStringLiteral("Название занятия (так его увидит ученик в списке):"),
                                    start, [](QLineEdit *field) {
                                        auto *validator = new edit::CodePageValidator(field);
                                        // The field sits inside the input dialog, so its window is
                                        // that dialog; this is how the validator's message reaches
                                        // the label.
                                        auto *dialog = qobject_cast<QInputDialog *>(field->window());
                                        connect(validator, &edit::CodePageValidator::refused, dialog,
                                                [dialog](const QString &message) { dialog->setLabelText(message); });
                                        field->setValidator(validator);
                                    });
    return name.value_or(QString());
}

void LessonPanel::createLesson()
{
    // mayLeave comes before the name is asked for, so the typed text is dealt with while its
    // lesson is still the chosen one.
    if (!m_menu || !mayLeave())
        return;
    const QString name = askLessonName(QStringLiteral("Новое занятие"), QString());
    if (name.isEmpty())
        return;
    // Stays -1 if the step throws, and the selection then does not move. The new row is read from
    // the step only after it has run.
    int row = -1;
    const bool done = runHandler([&] {
        auto *step = new edit::CreateLessonStep(*m_history, m_base, name);
        m_history->run(step);
        row = step->row();
    });
    finishStep(done, row >= 0 ? row : currentLesson());
    if (done)
        emit status(QStringLiteral("Занятие «%1» создано. Теперь добавьте задание: «Новое задание» (Ctrl+N).").arg(name));
}

void LessonPanel::renameLesson()
{
    const int row = currentLesson();
    if (!m_menu || row < 0 || !mayLeave())
        return;
    const QString name = askLessonName(QStringLiteral("Переименовать занятие"), m_menu->lines().value(row));
    if (name.isEmpty())
        return;
    const QString old = m_menu->lines().value(row);
    // An unchanged name makes no step, so there is nothing empty to undo.
    if (name == old)
        return;
    finishStep(runHandler([&] { m_history->run(new edit::RenameLessonStep(*m_history, m_base, row, old, name)); }), row);
}

void LessonPanel::moveLesson(int by)
{
    const int row = currentLesson();
    // The bounds are tested before mayLeave, so an impossible move does not ask it. With three
    // lessons, moving row 2 down gives 3 and moving row 0 up gives -1; both stop here.
    if (!m_menu || row < 0 || row + by < 0 || row + by >= m_list->count() || !mayLeave())
        return;
    const QString name = m_menu->lines().value(row);
    const bool done = runHandler([&] { m_history->run(new edit::MoveLessonStep(*m_history, m_base, row, row + by, name)); });
    // The selection follows the lesson to its new row, or stays if the move failed.
    finishStep(done, done ? row + by : row);
}

void LessonPanel::removeLesson()
{
    const int row = currentLesson();
    if (!m_menu || row < 0 || !mayLeave())
        return;
    const QString name = m_menu->lines().value(row);
    // The question tells the two outcomes apart: a line with its own folder sends that folder to
    // the bin, while another line only leaves the list.
    if (!dialogs::ask(this, QStringLiteral("Удалить занятие"),
                      m_menu->namesOwnFolder(row)
                          ? QStringLiteral("Убрать занятие «%1» из списка и отправить его папку в корзину? "
                                           "Пока открыта эта база, Правка → Отменить (Ctrl+Z) вернёт его.").arg(name)
                          : QStringLiteral("Убрать строку «%1» из списка занятий? Папка останется на месте.").arg(name)))
        return;
    const bool done = runHandler([&] { m_history->run(new edit::RemoveLessonStep(*m_history, m_base, row, name)); });
    // Selects the lesson above the removed one: removing row 2 selects row 1, and removing row 0
    // selects the new row 0. When the list is now empty, refresh turns 0 into -1.
    finishStep(done, done ? qMax(0, row - 1) : row);
    if (done)
        emit status(QStringLiteral("Занятие «%1» удалено (Ctrl+Z вернёт его).").arg(name));
}
