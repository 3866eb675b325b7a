// The Results page's exports: what the table shows as CSV (with the table of questions when one
// lesson is chosen) and the reports (the class's, a pupil's, every pupil's) as PDF or printed;
// all from the rows shown, none from the row selected.
#include "teacher/results/resultsview.h"

#include "platform/plaintext.h"
#include "platform/safefile.h"
#include "teacher/results/csv.h"
#include "teacher/results/report.h"
#include "teacher/results/resultsmodel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QItemSelectionModel>
#include <QTableView>

bool ResultsView::exportCsv(const QString &path, QChar separator, QString *error) const
{
    QList<csv::Row> rows;
    // These are row numbers of the model, not of the sorted and filtered table, so they go to the
    // model directly.
    for (int source : shownSourceRows())
        rows.append(tables::resultsCells(*m_model, source));
    QByteArray bytes = csv::table(tables::resultsHeader(), rows, separator);
    if (!m_filter->lesson().isEmpty()) {
        QList<csv::Row> questions;
        for (const questionstats::TaskFigures &f : questionFigures())
            questions.append(tables::questionCells(f));
        bytes += csv::nextTable(tables::questionsHeader(), questions, separator);
    }
    try {
        files::writeWholeFile(path, bytes);
    } catch (const AppError &e) {
        // A caller may pass no `error`; the failure is then told by the result alone.
        if (error)
            *error = e.message();
        return false;
    }
    return true;
}

tables::Counts ResultsView::counts() const
{
    return tables::count(*m_model, shownSourceRows());
}

QList<pupils::Pupil> ResultsView::shownPupils() const
{
    return pupils::group(*m_model, shownSourceRows());
}

// A selected row wins over the name in the pupil filter; a selected line that could not be parsed
// has no name to use, so the filter's text is tried instead. The key is then looked up among the
// pupils shown: one with no row on the page gives an empty Pupil, whose empty key
// choosePupilReport() takes as nobody chosen.
pupils::Pupil ResultsView::currentPupil() const
{
    QString key;
    const QModelIndexList selected = m_table->selectionModel()->selectedRows();
    // The selection counts rows as the table shows them, so the record is asked of the filter,
    // which maps the row to the model's.
    if (!selected.isEmpty() && m_filter->record(selected.first().row()).ok)
        key = pupils::pupilKey(m_filter->record(selected.first().row()).name);
    else if (!m_pupil->currentText().trimmed().isEmpty())
        key = pupils::pupilKey(m_pupil->currentText());
    for (const pupils::Pupil &p : shownPupils()) {
        if (p.key == key)
            return p;
    }
    return {};
}

// Holds a pointer to the model, not a copy, so the result is for use at once. With " Аня " typed
// and the start date 5 March 2004 switched on, the filters read "ученик «Аня»" and "с 05.03.2004".
reports::Input ResultsView::reportInput() const
{
    reports::Input input;
    input.model = m_model;
    input.rows = shownSourceRows();
    input.file = QDir::toNativeSeparators(m_path);
    input.lesson = m_filter->lesson();
    const QString pupil = m_pupil->currentText().trimmed();
    if (!pupil.isEmpty())
        input.filters.append(QStringLiteral("ученик «%1»").arg(plaintext::visible(pupil)));
    if (m_fromOn->isChecked())
        input.filters.append(QStringLiteral("с %1").arg(m_from->date().toString(QStringLiteral("dd.MM.yyyy"))));
    if (m_toOn->isChecked())
        input.filters.append(QStringLiteral("по %1").arg(m_to->date().toString(QStringLiteral("dd.MM.yyyy"))));
    // Only the wording goes through visible(); `input.lesson` keeps the exact text the rows are
    // compared with.
    if (!input.lesson.isEmpty())
        input.filters.append(QStringLiteral("занятие «%1»").arg(plaintext::visible(input.lesson)));
    if (m_unfinished->isChecked())
        input.filters.append(QStringLiteral("с незавершёнными упражнениями"));
    return input;
}

bool ResultsView::exportPdf(const QString &path, QString *error) const
{
    return report::writePdf(reports::classReport(reportInput()), path, error);
}

// Takes a key and groups the rows afresh, since save() finishes the reading of answers after the
// pupil was chosen, and the rows may have changed by then. When no pupil shown has the key,
// `error` stays untouched and save() falls back on its general message.
bool ResultsView::exportPupilReport(const QString &path, const QString &key, QString *error) const
{
    for (const pupils::Pupil &p : shownPupils()) {
        if (p.key == key)
            return report::writePdf(reports::pupilReport(reportInput(), p), path, error);
    }
    return false;
}

bool ResultsView::exportAllPupilsReport(const QString &path, QString *error) const
{
    return report::writePdf(reports::allPupilsReport(reportInput()), path, error);
}

// Builds the same document as exportPdf(), so paper and file agree while the rows and filters stay
// the same.
bool ResultsView::print(QPrinter &printer) const
{
    return report::print(reports::classReport(reportInput()), printer);
}
