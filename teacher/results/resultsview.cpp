#include "teacher/results/resultsview.h"

#include "lessonbase/resultline.h"
#include "platform/files.h"
#include "teacher/results/csv.h"
#include "teacher/results/pdfreport.h"
#include "teacher/results/resultscharts.h"
#include "teacher/results/resultsmodel.h"
#include "teacher/results/summary.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QSet>
#include <QSplitter>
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
    , m_pupil(new QComboBox(this))
    , m_fromOn(new QCheckBox(QStringLiteral("с"), this))
    , m_toOn(new QCheckBox(QStringLiteral("по"), this))
    , m_from(new QDateEdit(this))
    , m_to(new QDateEdit(this))
    , m_status(new QLabel(this))
    , m_watcher(new QFileSystemWatcher(this))
    , m_poll(new QTimer(this))
{
    m_table->setAccessibleName(QStringLiteral("Результаты учеников"));
    setUpTable();
    auto *split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(m_table);
    split->addWidget(m_charts);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filterBar());
    layout->addWidget(split, 1);
    layout->addWidget(m_status);

    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this, &ResultsView::updatePupilChart);
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, &ResultsView::refresh);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &ResultsView::refresh);
    connect(m_poll, &QTimer::timeout, this, &ResultsView::poll);
    m_poll->setInterval(pollMs);
}

// The filters above the table: the pupil (typed or picked) and the date range.
QHBoxLayout *ResultsView::filterBar()
{
    m_pupil->setEditable(true);
    m_pupil->setInsertPolicy(QComboBox::NoInsert);
    m_pupil->setMinimumContentsLength(20);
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
    auto *reset = new QPushButton(QStringLiteral("Показать все"), this);

    auto *bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("Ученик:"), this));
    bar->addWidget(m_pupil, 1);
    bar->addSpacing(12);
    bar->addWidget(new QLabel(QStringLiteral("Дата:"), this));
    bar->addWidget(m_fromOn);
    bar->addWidget(m_from);
    bar->addWidget(m_toOn);
    bar->addWidget(m_to);
    bar->addWidget(reset);

    connect(m_pupil, &QComboBox::editTextChanged, this, &ResultsView::applyFilter);
    for (QCheckBox *box : {m_fromOn, m_toOn})
        connect(box, &QCheckBox::toggled, this, [this] {
            m_from->setEnabled(m_fromOn->isChecked());
            m_to->setEnabled(m_toOn->isChecked());
            applyFilter();
        });
    for (QDateEdit *edit : {m_from, m_to})
        connect(edit, &QDateEdit::dateChanged, this, &ResultsView::applyFilter);
    connect(reset, &QPushButton::clicked, this, [this] {
        m_pupil->setEditText({});
        m_fromOn->setChecked(false);
        m_toOn->setChecked(false);
    });
    return bar;
}

void ResultsView::setUpTable()
{
    m_table->setModel(m_filter);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 6);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_table->horizontalHeader()->setStretchLastSection(false);
    m_table->horizontalHeader()->setSectionResizeMode(ResultsModel::PupilColumn, QHeaderView::Stretch);
    m_table->setColumnWidth(ResultsModel::DateColumn, 110);
    m_table->setColumnWidth(ResultsModel::TimeColumn, 80);
    m_table->setColumnWidth(ResultsModel::ScoreColumn, 70);
    // File order until the teacher clicks a column.
    m_table->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    m_table->setSortingEnabled(true);
}

void ResultsView::setBase(const QString &baseDir, const regional::RegionalSettings &settings)
{
    m_baseDir = baseDir;
    m_path = results::filePath(baseDir);
    m_model->setFile(m_path, settings);
    watch();
    m_poll->start();
    updateNames();
    updateAfterChange();
}

void ResultsView::watch()
{
    if (!m_watcher->files().isEmpty())
        m_watcher->removePaths(m_watcher->files());
    if (!m_watcher->directories().isEmpty())
        m_watcher->removePaths(m_watcher->directories());
    if (m_baseDir.isEmpty())
        return;
    m_watcher->addPath(m_baseDir);
    const QString found = files::findFile(m_path);
    if (!found.isEmpty())
        m_watcher->addPath(found);
    const QFileInfo info(found);
    m_lastSize = found.isEmpty() ? -1 : info.size();
    m_lastModified = found.isEmpty() ? QDateTime() : info.lastModified();
}

// A share that sends no change notices still shows a new line: its size (or time) is looked at.
void ResultsView::poll()
{
    const QString found = files::findFile(m_path);
    const QFileInfo info(found);
    const qint64 size = found.isEmpty() ? -1 : info.size();
    const QDateTime modified = found.isEmpty() ? QDateTime() : info.lastModified();
    if (size != m_lastSize || modified != m_lastModified)
        refresh();
}

void ResultsView::refresh()
{
    if (m_path.isEmpty())
        return;
    const bool changed = m_model->refresh();
    // A file made, replaced or renamed needs watching afresh.
    if (m_watcher->files().isEmpty() || !files::findFile(m_path).isEmpty())
        watch();
    if (changed) {
        updateNames();
        updateAfterChange();
        emit contentChanged();
    }
}

void ResultsView::setPupilFilter(const QString &text)
{
    m_pupil->setEditText(text);
}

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

void ResultsView::applyFilter()
{
    m_filter->setPupil(m_pupil->currentText());
    m_filter->setDateRange(m_fromOn->isChecked() ? m_from->date() : QDate(), m_toOn->isChecked() ? m_to->date() : QDate());
    updateAfterChange();
}

void ResultsView::updateNames()
{
    QSet<QString> names;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (m_model->record(row).ok)
            names.insert(m_model->record(row).name);
    }
    QStringList sorted(names.begin(), names.end());
    std::sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) { return a.localeAwareCompare(b) < 0; });
    const QString typed = m_pupil->currentText();
    const QSignalBlocker block(m_pupil);
    m_pupil->clear();
    m_pupil->addItems(sorted);
    m_pupil->setEditText(typed);
}

void ResultsView::updateAfterChange()
{
    QList<const results::ResultRecord *> shown;
    shown.reserve(m_filter->rowCount());
    for (int row = 0; row < m_filter->rowCount(); ++row)
        shown.append(&m_filter->record(row));
    m_charts->showBands(summary::scoreBands(shown), int(shown.size()));
    updatePupilChart();
    const int broken = m_model->brokenCount();
    QString text = QStringLiteral("Строк в файле: %1, показано: %2").arg(m_model->rowCount()).arg(m_filter->rowCount());
    if (broken > 0)
        text += QStringLiteral(", не разобрано: %1 (красные строки)").arg(broken);
    if (files::findFile(m_path).isEmpty())
        text = QStringLiteral("Файла rezultat.txt пока нет: он появится, когда ученик закончит упражнение.");
    m_status->setText(text);
}

// The chart follows the selected line's pupil, else the pupil the filter names exactly.
void ResultsView::updatePupilChart()
{
    QString name;
    const QModelIndexList selected = m_table->selectionModel()->selectedRows();
    if (!selected.isEmpty() && m_filter->record(selected.first().row()).ok)
        name = m_filter->record(selected.first().row()).name;
    else if (m_pupil->findText(m_pupil->currentText(), Qt::MatchFixedString) >= 0)
        name = m_pupil->itemText(m_pupil->findText(m_pupil->currentText(), Qt::MatchFixedString));
    QList<const results::ResultRecord *> all;
    if (!name.isEmpty()) {
        for (int row = 0; row < m_model->rowCount(); ++row)
            all.append(&m_model->record(row));
    }
    m_charts->showPupil(name, summary::pupilScores(all, name));
}

QStringList ResultsView::header() const
{
    QStringList names;
    for (int c = 0; c < m_model->columnCount(); ++c)
        names.append(m_model->headerData(c, Qt::Horizontal).toString());
    return names;
}

QList<QStringList> ResultsView::shownRows() const
{
    QList<QStringList> rows;
    rows.reserve(m_filter->rowCount());
    for (int row = 0; row < m_filter->rowCount(); ++row) {
        const int source = m_filter->mapToSource(m_filter->index(row, 0)).row();
        QStringList cells;
        for (int c = 0; c < m_model->columnCount(); ++c)
            cells.append(m_model->cellText(source, c));
        rows.append(cells);
    }
    return rows;
}

bool ResultsView::exportCsv(const QString &path, QChar separator) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(csv::table(header(), shownRows(), separator));
    return file.commit();
}

bool ResultsView::exportPdf(const QString &path) const
{
    QString subtitle = QStringLiteral("Файл: %1. Строк: %2").arg(QDir::toNativeSeparators(m_path)).arg(m_filter->rowCount());
    if (!m_pupil->currentText().isEmpty())
        subtitle += QStringLiteral(", ученик: %1").arg(m_pupil->currentText());
    if (m_fromOn->isChecked())
        subtitle += QStringLiteral(", с %1").arg(m_from->date().toString(QStringLiteral("dd.MM.yyyy")));
    if (m_toOn->isChecked())
        subtitle += QStringLiteral(", по %1").arg(m_to->date().toString(QStringLiteral("dd.MM.yyyy")));
    return writePdfReport(path, QStringLiteral("Результаты учеников"), subtitle, header(), shownRows(), *m_charts);
}
