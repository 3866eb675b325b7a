// What the Results page's reports say, from the rows it shows and never from what is selected:
// the class report (the counts, the spread of scores, each pupil in a line, every exercise, and
// the questions of the lesson chosen), a pupil's report for a parents' meeting (the scores per
// lesson over time, the questions missed most and what was chosen instead, every exercise with
// its date), and all pupils' reports in one document, each pupil from a new page.
#pragma once

#include "teacher/results/pupils.h"
#include "teacher/results/report.h"

#include <QList>
#include <QString>
#include <QStringList>

class ResultsModel;

namespace reports {

struct Input
{
    const ResultsModel *model = nullptr;
    QList<int> rows;     // the rows shown, in the order shown
    QString file;        // the results file, as the teacher reads its path
    QStringList filters; // the filters set, as words ("ученик «Аня»", "с 05.03.2004")
    QString lesson;      // the lesson chosen; empty: all
};

report::Document classReport(const Input &input);
report::Document pupilReport(const Input &input, const pupils::Pupil &pupil);
report::Document allPupilsReport(const Input &input);

// What the report says of the filters: "Отбор: ученик «Аня», с 05.03.2004" or "Отбор: нет".
QString filtersLine(const QStringList &filters);

} // namespace reports
