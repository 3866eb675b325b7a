// The questions of one lesson seen across the class: for each task, how often it was asked, how
// often the first cell chosen was right, the wrong choices, hints, the time to the right cell,
// the answer most often chosen instead and how often its sound stayed silent; hardest first.
#pragma once

#include "lessonbase/answerrecord.h"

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
    int hints = 0;
    qint64 medianMs = -1; // to the right choice; -1 when it was never found
    int confusedCell = 0; // the cell most often chosen wrongly instead, 0 when none
    QString confusedAnswer; // that cell's answer, empty when no record names it
    int silent = 0;       // asked with its sound missing or no output to play it

    bool operator==(const TaskFigures &) const = default;
    double shareRight() const { return asked > 0 ? double(rightFirst) / asked : 0; }
    double averageWrong() const { return asked > 0 ? double(wrongChoices) / asked : 0; }
};

// The figures per task over `records` (the exercises of one lesson), the lowest share right at
// the first choice first, then by task number.
QList<TaskFigures> taskFigures(const QList<const answers::Record *> &records);

// The table as the page, the CSV file and the report show it.
QStringList header();
QStringList rowTexts(const TaskFigures &figures);
QList<QStringList> rows(const QList<TaskFigures> &figures);
// "путают с «…»", or "ячейка N" when no record says what the cell holds; empty when none.
QString confusedText(const TaskFigures &figures);

} // namespace questionstats
