/*
 * Shows the results files as a filtered, sortable table with charts, figures per question and a
 * status line. Data goes from the two files into m_model, through m_filter into m_table, and from
 * the rows left there into the charts and figures. File notices and two timers lead to refresh(),
 * which rereads the files; the filter widgets lead to applyFilter(), which sets the criteria. Both
 * paths end in updateAfterChange(), which works out everything around the table again. Until
 * setBase() gives the paths, refresh() returns at once.
 */
#include "teacher/results/resultsview.h"

#include "lessonbase/answerrecord.h"
#include "lessonbase/resultline.h"
#include "platform/displaytext.h"
#include "platform/files.h"
#include "platform/plaintext.h"
#include "platform/plural.h"
#include "teacher/results/pupils.h"
#include "teacher/results/questionsview.h"
#include "teacher/results/resultscharts.h"
#include "teacher/results/resultsmodel.h"
#include "teacher/results/summary.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

ResultsView::ResultsView(QWidget *parent)
    : QWidget(parent)
    , m_model(new ResultsModel(this))
    , m_filter(new ResultsFilter(m_model, this))
    , m_table(new QTableView(this))
    , m_charts(new ResultsCharts(this))
    , m_questions(new QuestionsView(this))
    , m_tabs(new QTabWidget(this))
    , m_pupil(new QComboBox(this))
    , m_lesson(new QComboBox(this))
    , m_unfinished(new QCheckBox(QStringLiteral("Незавершённые"), this))
    , m_fromOn(new QCheckBox(QStringLiteral("с"), this))
    , m_toOn(new QCheckBox(QStringLiteral("по"), this))
    , m_from(new QDateEdit(this))
    , m_to(new QDateEdit(this))
    , m_status(new QLabel(this))
    , m_saved(new QLabel(this))
    , m_openFolder(new QPushButton(QStringLiteral("Открыть папку"), this))
    , m_warning(new QLabel(this))
    , m_watcher(new QFileSystemWatcher(this))
    , m_poll(new QTimer(this))
    , m_again(new QTimer(this))
{
    m_table->setAccessibleName(QStringLiteral("Результаты учеников"));
    // Must come before the connection to selectionModel() below: setModel() gives the table a new
    // selection model, and a connection made to an earlier one would hear nothing.
    setUpTable();
    // A line number and counts, never taken for rich text.
    m_warning->setTextFormat(Qt::PlainText);
    m_warning->setWordWrap(true);
    m_warning->setStyleSheet(QStringLiteral("color: #b00000"));
    m_warning->setAccessibleName(QStringLiteral("Предупреждение о файле результатов"));
    m_warning->hide();
    auto *tableColumn = new QWidget(this);
    auto *tableLayout = new QVBoxLayout(tableColumn);
    tableLayout->setContentsMargins(0, 0, 0, 0);
    tableLayout->addWidget(m_table, 1);
    tableLayout->addWidget(m_warning);
    auto *split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(tableColumn);
    split->addWidget(m_charts);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);

    m_tabs->addTab(split, QStringLiteral("Результаты"));
    m_tabs->addTab(m_questions, QStringLiteral("По вопросам"));

    // Under the table: what is shown, and the file saved last with a button to its folder.
    m_status->setTextFormat(Qt::PlainText);
    m_status->setWordWrap(true);
    m_saved->setTextFormat(Qt::PlainText);
    m_saved->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A long path is cut at the window's edge rather than widen the window.
    m_saved->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_saved->hide();
    m_openFolder->setAccessibleName(QStringLiteral("Открыть папку сохранённого файла"));
    m_openFolder->setToolTip(QStringLiteral("Открыть в файловом менеджере папку, куда сохранён файл"));
    m_openFolder->hide();
    connect(m_openFolder, &QPushButton::clicked, this, &ResultsView::openSavedFolder);
    auto *savedBar = new QHBoxLayout;
    savedBar->addWidget(m_saved, 1);
    savedBar->addWidget(m_openFolder);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filterBar());
    layout->addWidget(m_tabs, 1);
    layout->addWidget(m_status);
    layout->addLayout(savedBar);

    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this, &ResultsView::updatePupilChart);
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, &ResultsView::refresh);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &ResultsView::refresh);
    connect(m_poll, &QTimer::timeout, this, &ResultsView::poll);
    connect(m_model, &ResultsModel::answersProgress, this, &ResultsView::updateStatus);
    // The records now joined can bring new lessons, so the list is filled before the figures are
    // worked out. The closing refresh() is needed because the model leaves the answers file alone
    // while it is read behind the table: what was added meanwhile is picked up here.
    connect(m_model, &ResultsModel::answersRead, this, [this] {
        updateLessons();
        updateAfterChange();
        refresh();
    });
    m_poll->setInterval(pollMs);
    // Starting a timer that already runs restarts it, so several requests within 50 ms end in one
    // reading. Going through the event loop also keeps refresh() from calling itself while a file
    // is being written without pause.
    m_again->setSingleShot(true);
    m_again->setInterval(50);
    connect(m_again, &QTimer::timeout, this, &ResultsView::refresh);
}

// The filters above the table: the pupil (typed or picked), the date range, the lesson, and
// whether exercises left unfinished are shown.
QHBoxLayout *ResultsView::filterBar()
{
    m_pupil->setEditable(true);
    // Enter must not add the typed text as an entry: the list holds the names updateNames() puts
    // there, each with its full name as data.
    m_pupil->setInsertPolicy(QComboBox::NoInsert);
    // Narrow enough for a 1024-pixel screen, long names are still seen in the list.
    m_pupil->setMinimumContentsLength(10);
    m_pupil->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_pupil->lineEdit()->setPlaceholderText(QStringLiteral("все ученики"));
    m_pupil->lineEdit()->setClearButtonEnabled(true);
    m_pupil->setAccessibleName(QStringLiteral("Ученик"));
    for (QDateEdit *edit : {m_from, m_to}) {
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        edit->setDate(QDate::currentDate());
        edit->setEnabled(false);
    }
    m_fromOn->setAccessibleName(QStringLiteral("Дата: с"));
    m_toOn->setAccessibleName(QStringLiteral("Дата: по"));
    m_from->setAccessibleName(QStringLiteral("Первый день"));
    m_to->setAccessibleName(QStringLiteral("Последний день"));
    m_lesson->setAccessibleName(QStringLiteral("Занятие"));
    m_lesson->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_lesson->setMinimumContentsLength(10);
    // The empty data means no lesson filter. This entry stays at index 0, which the reset button
    // and updateLessons() count on.
    m_lesson->addItem(QStringLiteral("Все занятия"), QString());
    m_unfinished->setAccessibleName(QStringLiteral("Показывать незавершённые упражнения"));
    m_unfinished->setToolTip(QStringLiteral("Упражнения, которые ученик бросил до конца (серые строки)"));
    auto *reset = new QPushButton(QStringLiteral("Показать все"), this);

    // Each filter is reached from the keyboard with Alt and its label's underlined letter.
    const auto label = [this](const QString &text, QWidget *buddy) {
        auto *l = new QLabel(text, this);
        l->setBuddy(buddy);
        return l;
    };
    auto *bar = new QHBoxLayout;
    bar->addWidget(label(QStringLiteral("&Ученик:"), m_pupil));
    bar->addWidget(m_pupil, 1);
    bar->addSpacing(6);
    // The label leads to the check box and not to the date field, which starts disabled and could
    // not take the focus.
    bar->addWidget(label(QStringLiteral("&Дата:"), m_fromOn));
    bar->addWidget(m_fromOn);
    bar->addWidget(m_from);
    bar->addWidget(m_toOn);
    bar->addWidget(m_to);
    bar->addSpacing(6);
    bar->addWidget(label(QStringLiteral("&Занятие:"), m_lesson));
    bar->addWidget(m_lesson);
    bar->addWidget(m_unfinished);
    bar->addWidget(reset);

    // This signal comes both for typing and for picking from the list, so one connection serves
    // the two; applyFilter() tells them apart.
    connect(m_pupil, &QComboBox::editTextChanged, this, &ResultsView::applyFilter);
    for (QCheckBox *box : {m_fromOn, m_toOn})
        connect(box, &QCheckBox::toggled, this, [this] {
            m_from->setEnabled(m_fromOn->isChecked());
            m_to->setEnabled(m_toOn->isChecked());
            applyFilter();
        });
    for (QDateEdit *edit : {m_from, m_to})
        connect(edit, &QDateEdit::dateChanged, this, &ResultsView::applyFilter);
    connect(m_lesson, &QComboBox::currentIndexChanged, this, &ResultsView::applyFilter);
    connect(m_unfinished, &QCheckBox::toggled, this, &ResultsView::applyFilter);
    // No call to applyFilter() is needed, as each setter that changes something sends its signal
    // and filters by itself. The date fields keep their dates for the next time their boxes are
    // ticked, and the box for unfinished exercises stays as it is.
    connect(reset, &QPushButton::clicked, this, [this] {
        m_pupil->setEditText({});
        m_lesson->setCurrentIndex(0);
        m_fromOn->setChecked(false);
        m_toOn->setChecked(false);
    });
    return bar;
}

void ResultsView::setUpTable()
{
    // From here on the table's row numbers are the filter's, not the model's. They go through
    // mapToSource() or m_filter->record() before m_model is asked about a row.
    m_table->setModel(m_filter);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 6);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_table->horizontalHeader()->setStretchLastSection(false);
    // Comes after the call that sets the mode of all columns, which would undo it, and after
    // setModel(), without which the column does not exist yet.
    m_table->horizontalHeader()->setSectionResizeMode(ResultsModel::PupilColumn, QHeaderView::Stretch);
    m_table->setColumnWidth(ResultsModel::DateColumn, 110);
    m_table->setColumnWidth(ResultsModel::TimeColumn, 80);
    m_table->setColumnWidth(ResultsModel::ScoreColumn, 70);
    m_table->setColumnWidth(ResultsModel::LessonColumn, 160);
    // File order until the teacher clicks a column.
    m_table->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    // Turning sorting on sorts at once by the column the indicator stands on, so the indicator has
    // to be at -1 before this.
    m_table->setSortingEnabled(true);
}

void ResultsView::setBase(const QString &baseDir, const regional::RegionalSettings &settings)
{
    m_baseDir = baseDir;
    m_path = results::filePath(baseDir);
    m_answersPath = answers::filePath(baseDir);
    // Taken before the reading, so that a write during it shows. If a pupil's line lands while
    // setFile() reads, identities() afterwards differs from m_last, and m_again brings a refresh()
    // 50 ms later.
    m_last = identities();
    m_model->setFile(m_path, settings, m_answersPath);
    watch();
    if (identities() != m_last)
        m_again->start();
    m_poll->start();
    // The two lists are filled with their signals blocked, so the charts and the status need the
    // explicit call that follows.
    updateNames();
    updateLessons();
    updateAfterChange();
}

// The results file comes first, then the answers file. Both are looked up anew at each call, since
// a file may be made or renamed between two calls.
QList<FileIdentity> ResultsView::identities() const
{
    return {FileIdentity::of(files::findFile(m_path)), FileIdentity::of(files::findFile(m_answersPath))};
}

void ResultsView::watch()
{
    // The watcher prints a warning when asked to remove an empty list, hence the checks here and
    // below.
    if (!m_watcher->files().isEmpty())
        m_watcher->removePaths(m_watcher->files());
    if (!m_watcher->directories().isEmpty())
        m_watcher->removePaths(m_watcher->directories());
    if (m_baseDir.isEmpty())
        return;
    // The folder is watched as well as the files, because a file that does not exist yet cannot be
    // watched: its making is noticed through the folder.
    m_watcher->addPath(m_baseDir);
    for (const QString &path : {m_path, m_answersPath}) {
        const QString found = files::findFile(path);
        if (!found.isEmpty())
            m_watcher->addPath(found);
    }
}

// A share that sends no change notices still shows a new line: the files' identities (inode,
// size, time of change) are compared with those they had before the last reading.
void ResultsView::poll()
{
    if (identities() != m_last)
        refresh();
}

void ResultsView::refresh()
{
    if (m_path.isEmpty())
        return;
    // The identities are taken before the reading: a file replaced or written while it is read
    // differs from them afterwards, and is read again at once.
    const QList<FileIdentity> before = identities();
    const bool changed = m_model->refresh();
    // Stores the state from before the reading, not the present one. Storing the present one would
    // hide a write made during the reading from poll() as well.
    m_last = before;
    // A file made, replaced or renamed needs watching afresh.
    watch();
    if (identities() != before)
        m_again->start();
    // Without a change the lists, charts and figures are left alone, so a notice that brought
    // nothing new costs no rebuilding.
    if (changed) {
        updateNames();
        updateLessons();
        updateAfterChange();
        emit contentChanged();
    }
}

void ResultsView::setPupilFilter(const QString &text)
{
    m_pupil->setEditText(text);
}

// An invalid date unticks its box and leaves that side open: from 1 March with an invalid `to`
// shows everything dated 1 March or later. The setters may filter on the way with an old date; the
// last applyFilter() settles the criteria, also when no widget changed and so none sent a signal.
void ResultsView::setDateFilter(const QDate &from, const QDate &to)
{
    m_fromOn->setChecked(from.isValid());
    m_toOn->setChecked(to.isValid());
    if (from.isValid())
        m_from->setDate(from);
    if (to.isValid())
        m_to->setDate(to);
    applyFilter();
}

void ResultsView::setLessonFilter(const QString &lesson)
{
    // An empty lesson finds the first entry, whose data is empty, and so lifts the filter. A
    // lesson not in the list leaves the choice as it was.
    const int at = m_lesson->findData(lesson);
    if (at >= 0)
        m_lesson->setCurrentIndex(at);
}

void ResultsView::setShowUnfinished(bool show)
{
    m_unfinished->setChecked(show);
}

void ResultsView::applyFilter()
{
    // A pupil picked from the list stands for the name behind its shown text.
    const int picked = m_pupil->findText(m_pupil->currentText(), Qt::MatchExactly);
    // The shown text may be cut or have characters replaced, so the filter gets the full name from
    // the entry's data. Text typed exactly like an entry counts as picked; other text goes to the
    // filter as typed.
    const QString pupil = picked >= 0 ? m_pupil->itemData(picked).toString() : m_pupil->currentText();
    // The values follow the order of the fields in Criteria. The two dates have one type, so
    // swapping them would compile and turn the range around. An unticked box passes an invalid
    // date, which leaves its side open.
    m_filter->setCriteria({pupil, m_fromOn->isChecked() ? m_from->date() : QDate(),
                           m_toOn->isChecked() ? m_to->date() : QDate(), m_lesson->currentData().toString(), m_unfinished->isChecked()});
    updateAfterChange();
}

// Each pupil once, under the spelling used most ("Петя", "петя " and "Пётя" are one pupil).
void ResultsView::updateNames()
{
    const QStringList names = m_model->spellings().shownNames();
    const QString typed = m_pupil->currentText();
    // Without the block, clearing the list would filter by an empty pupil and then again for the
    // restored text. The first entry added to an empty box becomes current and fills its edit
    // line, so the typed text, empty or not, is put back last.
    const QSignalBlocker block(m_pupil);
    m_pupil->clear();
    for (const QString &name : names)
        m_pupil->addItem(plaintext::visible(displaytext::cut(name)), name);
    m_pupil->setEditText(typed);
}

// The lessons the answers file names, the one chosen kept (also when no record names it now).
void ResultsView::updateLessons()
{
    const QString chosen = m_lesson->currentData().toString();
    QStringList lessons = m_model->lessons();
    // A chosen lesson that no record names now is added at the end. Otherwise the box would fall
    // back to all lessons while m_filter still held the old criterion.
    if (!chosen.isEmpty() && !lessons.contains(chosen))
        lessons.append(chosen);
    const QSignalBlocker block(m_lesson);
    m_lesson->clear();
    m_lesson->addItem(QStringLiteral("Все занятия"), QString());
    for (const QString &lesson : lessons)
        m_lesson->addItem(plaintext::visible(displaytext::cut(lesson)), lesson);
    m_lesson->setCurrentIndex(std::max(0, m_lesson->findData(chosen)));
}

// Gives the model's row numbers of the rows shown, in the order the table shows them. Mapping
// column 0 is enough, as a whole row maps to one source row.
QList<int> ResultsView::shownSourceRows() const
{
    QList<int> rows;
    rows.reserve(m_filter->rowCount());
    for (int row = 0; row < m_filter->rowCount(); ++row)
        rows.append(m_filter->mapToSource(m_filter->index(row, 0)).row());
    return rows;
}

void ResultsView::updateAfterChange()
{
    // The score spread counts finished exercises only: an unfinished one's score is not final.
    QList<const results::ResultRecord *> shown;
    shown.reserve(m_filter->rowCount());
    for (int row : shownSourceRows()) {
        // Lines that could not be read are left out too. With 10 rows shown, 2 of them unfinished
        // and 1 unreadable, the bands are made from 7 records, and 7 is the total handed to the
        // chart.
        if (!m_model->isUnfinished(row) && m_model->record(row).ok)
            shown.append(&m_model->record(row));
    }
    m_charts->showBands(summary::scoreBands(shown), int(shown.size()));
    updatePupilChart();
    updateQuestions();
    updateStatus();
}

// Also runs by itself on each progress notice while the answers file is read, taking the
// percentage from the model rather than from the signal.
void ResultsView::updateStatus()
{
    // The same counts as the CSV's column "Завершено" and the report's header.
    QString text = QStringLiteral("Показано %1. В %2 %3")
                       .arg(counts().text(), QString::fromUtf16(results::fileName),
                            counted(m_model->lineCount(), QStringLiteral("строка"), QStringLiteral("строки"), QStringLiteral("строк")));
    const int broken = m_model->brokenCount();
    if (broken > 0)
        text += QStringLiteral(", не разобрано: %1 (красные)").arg(broken);
    // Counts the unfinished rows of the whole model, whatever pupil, date or lesson is chosen: 120
    // rows with 112 lines give 8.
    const int hidden = m_model->rowCount() - m_model->lineCount();
    if (!m_unfinished->isChecked() && hidden > 0)
        text += QStringLiteral("; незавершённых скрыто: %1").arg(hidden);
    // The count of skipped answers waits until the reading is over; until then the progress stands
    // in its place.
    if (m_model->readingAnswers())
        text += QStringLiteral("; читаю %1: %2 %").arg(QString::fromUtf16(answers::fileName)).arg(m_model->answersPercent());
    else if (m_model->skippedAnswers() > 0)
        text += QStringLiteral("; в %1 не разобрано: %2").arg(QString::fromUtf16(answers::fileName)).arg(m_model->skippedAnswers());
    // Replaces the whole text built above, as counts mean little without a results file.
    if (files::findFile(m_path).isEmpty())
        text = QStringLiteral("Файла rezultat.txt пока нет: он появится, когда ученик закончит упражнение.");
    m_status->setText(text);
    const QString warning = m_model->ctrlZWarning();
    m_warning->setText(warning);
    m_warning->setVisible(!warning.isEmpty());
}

// The answers records of the rows shown when one lesson is chosen; none otherwise.
QList<const answers::Record *> ResultsView::lessonRecords() const
{
    QList<const answers::Record *> records;
    // Figures per question make sense within one lesson, so without a chosen lesson the list stays
    // empty.
    if (m_filter->lesson().isEmpty())
        return records;
    for (int row : shownSourceRows()) {
        // A line without an answers record is passed over, so there may be fewer records than rows
        // shown. The pointers lead into the model's own records.
        if (const answers::Record *r = m_model->answers(row))
            records.append(r);
    }
    return records;
}

QList<questionstats::TaskFigures> ResultsView::questionFigures() const
{
    return m_model->taskFigures(lessonRecords());
}

void ResultsView::updateQuestions()
{
    // One list gives both the number of exercises and the figures, so the two agree.
    const QList<const answers::Record *> records = lessonRecords();
    m_questions->showFigures(m_filter->lesson(), int(records.size()), m_model->taskFigures(records));
}

// The chart follows the selected line's pupil, else the pupil the filter names (any spelling of
// that pupil); it is titled with the pupil's spelling used most.
void ResultsView::updatePupilChart()
{
    QString name;
    const QModelIndexList selected = m_table->selectionModel()->selectedRows();
    // The selected row is a row of the filter, which is what m_filter->record() takes. A selected
    // line that could not be read has no pupil, so the choice falls through to the filter's text.
    if (!selected.isEmpty() && m_filter->record(selected.first().row()).ok)
        name = m_model->shownPupil(m_filter->record(selected.first().row()).name);
    else if (const int picked = m_pupil->findText(m_pupil->currentText(), Qt::MatchExactly); picked >= 0)
        name = m_pupil->itemData(picked).toString();
    else
        name = m_model->spellings().shownFor(m_pupil->currentText());
    // The pupil's lines under the one spelling, as the chart counts them.
    const QString key = name.isEmpty() ? QString() : pupils::pupilKey(name);
    // Copies, because the name is overwritten below with the common spelling and the model's
    // records must stay as they are.
    QList<results::ResultRecord> lines;
    QStringList lessons;
    // Goes through the model and not the filter, so the chart covers all of the pupil's lines even
    // when a date range or lesson narrows the table. Stopping at lineCount() leaves out unfinished
    // exercises, and an empty key gives no lines at all.
    for (int row = 0; !key.isEmpty() && row < m_model->lineCount(); ++row) {
        const results::ResultRecord &r = m_model->record(row);
        if (r.ok && m_model->pupilKey(row) == key) {
            lines.append(r);
            lines.last().name = name;
            // Added in step with `lines`: the lesson at an index belongs to the line at the same
            // index.
            lessons.append(m_model->lesson(row));
        }
    }
    // The pointers are taken once `lines` is complete, since appending to it may move its
    // elements.
    QList<const results::ResultRecord *> all;
    for (const results::ResultRecord &r : lines)
        all.append(&r);
    m_charts->showPupil(name, summary::pupilScoresByLesson(all, lessons, name));
}
