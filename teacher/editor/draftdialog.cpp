/*
 * Joins a source's controls, the table of drafts, the refused lines and the name row in one window
 * and keeps them in step. When the source reports a change, sourceChanged() loads its drafts into
 * the model and judge() works out the count, the refused lines and the state of the create button.
 * Edits in the table or a change in the name's acceptability lead to judge() alone, without asking
 * the source for drafts again. Accepting just closes the dialog; the result is read through
 * chosenDrafts() and lessonName().
 */
#include "teacher/editor/draftdialog.h"

#include "platform/plural.h"
#include "teacher/editor/import/draftmodel.h"
#include "teacher/editor/lessonnamerow.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// Puts the origin before the reason: origin "A" and reason "B" give "A: B". Without an origin the
// reason stands alone.
QString lineOf(const edit::DraftProblem &problem, const QString &origin)
{
    // A problem of the whole source names its line itself ("Строка 12: кавычка …").
    if (problem.reason.startsWith(QStringLiteral("Строка ")) || origin.isEmpty())
        return problem.reason;
    return QStringLiteral("%1: %2").arg(origin, problem.reason);
}
} // namespace

// `source` must not be null: its proposed name is read in the initializer list. The same name goes
// to the name row and to m_proposed, so the first sourceChanged() sees no new proposal unless the
// source changed its mind.
DraftDialog::DraftDialog(const QString &title, const QString &baseDir, DraftSource *source, QWidget *parent)
    : QDialog(parent)
    , m_base(baseDir)
    , m_source(source)
    , m_model(new edit::DraftModel(this))
    , m_table(new QTableView(this))
    , m_refused(new QListWidget(this))
    , m_count(new QLabel(this))
    , m_name(new LessonNameRow(baseDir, source->proposedName(), this))
    , m_proposed(source->proposedName())
{
    setWindowTitle(title);
    setObjectName(QStringLiteral("draftDialog"));
    source->setParent(this);
    auto *column = new QVBoxLayout(this);
    column->addWidget(source);

    m_table->setObjectName(QStringLiteral("drafts"));
    m_table->setAccessibleName(QStringLiteral("Что станет заданиями"));
    m_table->setModel(m_model);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setWordWrap(false);
    m_table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    m_table->setToolTip(QStringLiteral("Ответ и текст для озвучивания можно исправить здесь: двойной щелчок или F2"));
    auto *tableCaption = new QLabel(QStringLiteral("&Что станет заданиями (ответ и текст можно исправить прямо здесь):"), this);
    tableCaption->setBuddy(m_table);

    m_refused->setObjectName(QStringLiteral("refusedLines"));
    m_refused->setAccessibleName(QStringLiteral("Строки, которые не станут заданиями"));
    m_refused->setWordWrap(true);
    auto *refusedCaption = new QLabel(QStringLiteral("Не станут заданиями:"), this);
    refusedCaption->setBuddy(m_refused);

    // The table takes the room; the lines refused keep a few rows of their own.
    auto *parts = new QSplitter(Qt::Vertical, this);
    // The captions and lists move into these two panes when added to their layouts, although they
    // were made as children of the dialog.
    auto *top = new QWidget(parts);
    auto *topColumn = new QVBoxLayout(top);
    topColumn->setContentsMargins(0, 0, 0, 0);
    topColumn->addWidget(tableCaption);
    topColumn->addWidget(m_table);
    auto *bottom = new QWidget(parts);
    auto *bottomColumn = new QVBoxLayout(bottom);
    bottomColumn->setContentsMargins(0, 0, 0, 0);
    bottomColumn->addWidget(refusedCaption);
    bottomColumn->addWidget(m_refused);
    parts->addWidget(top);
    parts->addWidget(bottom);
    // Extra height is shared three to one in favour of the table.
    parts->setStretchFactor(0, 3);
    parts->setStretchFactor(1, 1);
    // Neither pane can be dragged shut, so the refused lines cannot be hidden by accident.
    parts->setChildrenCollapsible(false);
    column->addWidget(parts, 1);

    m_count->setObjectName(QStringLiteral("draftCount"));
    m_count->setTextFormat(Qt::PlainText);
    m_count->setWordWrap(true);
    column->addWidget(m_count);
    column->addWidget(m_name);

    auto *buttons = new QDialogButtonBox(this);
    m_create = buttons->addButton(QStringLiteral("Создать занятие"), QDialogButtonBox::AcceptRole);
    m_create->setObjectName(QStringLiteral("createFromDrafts"));
    // Enter anywhere in the dialog (but in the table's editor) makes the lesson.
    m_create->setDefault(true);
    buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons);

    // These connections come after m_create is set, because judge() uses that button and any of
    // the signals may lead there.
    connect(source, &DraftSource::changed, this, &DraftDialog::sourceChanged);
    connect(m_model, &QAbstractItemModel::dataChanged, this, &DraftDialog::judge);
    connect(m_model, &QAbstractItemModel::modelReset, this, &DraftDialog::judge);
    connect(m_name, &LessonNameRow::acceptableChanged, this, &DraftDialog::judge);
    // A school's 1024 x 768 screen holds it whole.
    resize(960, 640);
    // A source may have sent changed() while it was being built, before anyone listened, so the
    // first filling is done by hand.
    sourceChanged();
}

void DraftDialog::sourceChanged()
{
    m_model->setDrafts(m_source->drafts());
    const QString proposed = m_source->proposedName();
    // The proposal follows the source (another lesson of a vocabulary file) until the teacher
    // typed a name of their own.
    if (proposed != m_proposed && !m_name->typed())
        m_name->propose(proposed);
    // Remembered even when the teacher's own name was kept, so the next comparison is with the
    // latest proposal.
    m_proposed = proposed;
    m_table->resizeColumnsToContents();
    // Called here as well as on the model's signals, since the source's own problems are not part
    // of the model and may have changed too.
    judge();
}

// The source's own problems come first, then those of the drafts in table order. A draft with two
// problems gives two lines, so there can be more lines than refused drafts.
QStringList DraftDialog::refusedLines() const
{
    QStringList out;
    for (const edit::DraftProblem &p : m_source->problems())
        out.append(lineOf(p, {}));
    for (const edit::TaskDraft &draft : m_model->drafts()) {
        for (const edit::DraftProblem &p : draft.problems)
            out.append(lineOf(p, draft.origin));
    }
    return out;
}

// Works everything out afresh from the model, the source and the name row, so it may be called at
// any time after construction and in any order. With 5 drafts of which 3 can be imported, the
// label gives 3 out of 5.
void DraftDialog::judge()
{
    const int tasks = m_model->importableCount();
    const int lines = int(m_model->drafts().size());
    m_count->setText(lines == 0 ? QStringLiteral("Здесь пока нет ни одной строки для занятия.")
                                : QStringLiteral("Станут заданиями: %1 из %2.")
                                      .arg(counted(tasks, QStringLiteral("строка"), QStringLiteral("строки"), QStringLiteral("строк")))
                                      .arg(lines));
    const QStringList refused = refusedLines();
    m_refused->clear();
    m_refused->addItems(refused.isEmpty() ? QStringList{QStringLiteral("Всё станет заданиями.")} : refused);
    // Both conditions must hold: a good name with 0 usable drafts keeps the button off, and so
    // does a refused name with many.
    m_create->setEnabled(tasks > 0 && m_name->acceptable());
}

QList<edit::TaskDraft> DraftDialog::chosenDrafts() const
{
    return m_model->importableDrafts();
}

QString DraftDialog::lessonName() const
{
    return m_name->name();
}

// Takes the count as judge() last wrote it but asks for the refused lines anew. The list's "Всё
// станет заданиями." is not included, so without problems the summary is the count alone.
QString DraftDialog::summary() const
{
    return (QStringList{m_count->text()} + refusedLines()).join(u'\n');
}
