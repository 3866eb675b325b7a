// The questions of one lesson seen across the class: for each task, how often it was asked, how
// often the first cell chosen was right, the wrong choices, hints, the time to the right cell,
// the answer most often chosen instead and how often its sound stayed silent; hardest first.
// Whatever numbers a record holds, the figures neither overflow nor grow with them: a task or a
// cell the grid does not have (outside 1..35) is not the quiz's and is left out, sums stop at
// their type's limit, a time below zero is not counted.
#pragma once

#include "lessonbase/answerrecord.h"
#include "teacher/results/lessongrids.h"

#include <functional>

#include <QList>
#include <QString>
#include <QStringList>

namespace questionstats {

struct TaskFigures
{
    int taskNo = 0;
    QString answer;
    int asked = 0;
    int rightFirst = 0;   // asked and answered right at the first choice
    int wrongChoices = 0; // over all the times it was asked
    qint64 hints = 0;
    qint64 medianMs = -1; // to the right choice; -1 when it was never found
    int confusedCell = 0; // the cell most often chosen wrongly instead, 0 when none
    // That cell's text as the lesson's grid has it (as a record of its task names it when the
    // lesson is gone); empty when neither says, or the grid showed nothing there.
    QString confusedAnswer;
    int silent = 0;       // asked with its sound missing or no output to play it

    bool operator==(const TaskFigures &) const = default;
    double shareRight() const { return asked > 0 ? double(rightFirst) / asked : 0; }
    double averageWrong() const { return asked > 0 ? double(wrongChoices) / asked : 0; }
};

// The grid of a lesson folder named by the records; nullptr when the lesson is gone.
using GridOf = std::function<const lessongrids::Grid *(const QString &folder)>;

// The figures per task over `records` (the exercises of one lesson), the lowest share right at
// the first choice first, then by task number. A wrong cell is named by the text `gridOf` gives
// for it in the folder most of the records name; without a grid, by the answer of a record that
// asked its task.
QList<TaskFigures> taskFigures(const QList<const answers::Record *> &records, const GridOf &gridOf = {});

// The table as the page, the CSV file and the report show it.
QStringList header();
QStringList rowTexts(const TaskFigures &figures);
QList<QStringList> rows(const QList<TaskFigures> &figures);
// "путают с «…»", or "ячейка N" for a cell that shows nothing (outside the lesson's tasks) or
// when neither the lesson nor a record says what it holds; empty when none. Texts from the files
// are cut as a cell shows them and shown as plaintext::visible shows them.
QString confusedText(const TaskFigures &figures);

} // namespace questionstats
