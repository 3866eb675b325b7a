// The Results page's exports: what the table shows as CSV and as a PDF report, each with the
// table of questions when one lesson is chosen.
#include "teacher/results/resultsview.h"

#include "teacher/results/csv.h"
#include "teacher/results/questionsview.h"
#include "teacher/results/resultscharts.h"
#include "teacher/results/resultsmodel.h"

#include "platform/safefile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>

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
    for (int source : shownSourceRows()) {
        QStringList cells;
        for (int c = 0; c < m_model->columnCount(); ++c)
            cells.append(m_model->cellText(source, c));
        rows.append(cells);
    }
    return rows;
}

bool ResultsView::exportCsv(const QString &path, QChar separator, QString *error) const
{
    QByteArray bytes = csv::table(header(), shownRows(), separator);
    if (!m_filter->lesson().isEmpty())
        bytes += csv::nextTable(questionstats::header(), questionstats::rows(questionFigures()), separator);
    try {
        files::writeWholeFile(path, bytes);
    } catch (const AppError &e) {
        if (error)
            *error = e.message();
        return false;
    }
    return true;
}

bool ResultsView::exportPdf(const QString &path, QString *error) const
{
    QString subtitle = QStringLiteral("Файл: %1. Строк: %2").arg(QDir::toNativeSeparators(m_path)).arg(m_filter->rowCount());
    if (!m_pupil->currentText().isEmpty())
        subtitle += QStringLiteral(", ученик: %1").arg(m_pupil->currentText());
    if (m_fromOn->isChecked())
        subtitle += QStringLiteral(", с %1").arg(m_from->date().toString(QStringLiteral("dd.MM.yyyy")));
    if (m_toOn->isChecked())
        subtitle += QStringLiteral(", по %1").arg(m_to->date().toString(QStringLiteral("dd.MM.yyyy")));
    if (!m_filter->lesson().isEmpty())
        subtitle += QStringLiteral(", занятие: %1").arg(m_filter->lesson());
    return writePdfReport(path, QStringLiteral("Результаты учеников"), subtitle, reportTables(), *m_charts, error);
}

// The results as shown and, for one lesson, its questions with their chart.
QList<ReportTable> ResultsView::reportTables() const
{
    // Date, time, pupil, score, lesson: the pupil's name and the lesson get the room.
    QList<ReportTable> tables{{{}, header(), shownRows(), {0.14, 0.11, 0.40, 0.10, 0.25}, {ResultsModel::ScoreColumn}, {}}};
    if (m_filter->lesson().isEmpty())
        return tables;
    const QuestionsView *questions = m_questions;
    tables.append({QStringLiteral("По вопросам: занятие «%1»").arg(m_filter->lesson()), questionstats::header(),
                   questionstats::rows(questionFigures()), {0.10, 0.12, 0.07, 0.08, 0.10, 0.12, 0.10, 0.23, 0.08},
                   {0, 2, 3, 4, 5, 6, 8},
                   [questions](QPainter &painter, const QRectF &target) { questions->renderChart(painter, target); }});
    return tables;
}
