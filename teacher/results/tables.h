// The Results page's tables as they leave the program, one definition for the CSV file and the
// report: each row of the results and each question's figures, as CSV cells (figures as numbers,
// in columns whose names carry their unit) and as the report's texts (short column names with a
// legend); and the counts of the rows shown, said the same way on the page, in the report and by
// the CSV's column "Завершено".
#pragma once

#include "teacher/results/csv.h"
#include "teacher/results/questionstats.h"

#include <QList>
#include <QString>
#include <QStringList>

class ResultsModel;

namespace tables {

// Дата, Время, Ученик, Баллы, Занятие, Завершено.
enum ResultsColumn { DateColumn, TimeColumn, PupilColumn, ScoreColumn, LessonColumn, FinishedColumn, ResultsColumns };
QStringList resultsHeader();
csv::Row resultsCells(const ResultsModel &model, int row);
QStringList resultsTexts(const ResultsModel &model, int row);
// "да", "нет", or empty for a line that cannot be read.
QString finishedText(const ResultsModel &model, int row);

// The questions of one lesson: full column names with their units (the CSV), short ones that fit
// a printed column with what each means.
QStringList questionsHeader();
csv::Row questionCells(const questionstats::TaskFigures &figures);
QStringList questionsShortHeader();
QString questionsLegend();
QStringList questionTexts(const questionstats::TaskFigures &figures);

struct Counts
{
    int finished = 0;   // lines of the results file
    int unfinished = 0; // exercises left before their end
    int unreadable = 0; // lines that cannot be read

    int exercises() const { return finished + unfinished; }
    // "5 упражнений: 4 завершено, 1 не завершено; 1 строка не разобрана"
    QString text() const;
    bool operator==(const Counts &) const = default;
};

Counts count(const ResultsModel &model, const QList<int> &rows);

} // namespace tables
