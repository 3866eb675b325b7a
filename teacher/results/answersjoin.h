// Which answers record belongs to which result line. A line and a record belong together when
// the record is of a finished exercise and carries the line's date, time, name and score exactly
// as the line has them; lines with the same four (two pupils' exercises ending in the same
// second under one name) take the records with them in the order both were written.
#pragma once

#include "lessonbase/answerrecord.h"
#include "lessonbase/resultline.h"

#include <QList>

namespace answersjoin {

struct Join
{
    QList<int> lineRecord; // per result line: the index of its record, -1 when it has none
    QList<int> unfinished; // the records of exercises left before their end, in file order
};

Join join(const QList<results::ResultRecord> &lines, const QList<answers::Record> &records);

// An unfinished exercise as a row of the results table: its moment and score so far.
results::ResultRecord asLine(const answers::Record &record, const regional::RegionalSettings &settings);

} // namespace answersjoin
