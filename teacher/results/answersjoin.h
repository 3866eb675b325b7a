// Which answers record belongs to which result line. A line and a record belong together when
// the record is of a finished exercise and carries the line's date, time, name and score exactly
// as the results file holds them; lines with the same four (exercises ending in the same second
// under one name) take the records with them in the order both were written, whichever came
// first. A record written by an older copy of the quiz carries the name as typed, also letters
// the line could not hold: both sides are compared as the results file holds them
// (results::asWritten), so "Zoë" in the record is "Zo?" of the line.
#pragma once

#include "lessonbase/answerrecord.h"
#include "lessonbase/resultline.h"

#include <QHash>
#include <QList>
#include <QVarLengthArray>

namespace answersjoin {

// The join kept as the two files grow: each call takes only what was added since the last one.
class Joiner
{
public:
    // Takes the lines from the first one not seen yet.
    void addLines(const QList<results::ResultRecord> &lines);
    // Takes the records from the first one not seen yet; returns the lines that found their
    // record now (lines seen before it came).
    QList<int> addRecords(const QList<answers::Record> &records);

    const QList<int> &lineRecord() const { return m_lineRecord; } // per line: its record, -1 for none
    const QList<int> &unfinished() const { return m_unfinished; } // exercises left before their end

private:
    // The four fields a line and its record share, as the results file holds them.
    struct Key
    {
        QString date, time, name;
        int score = 0;
        static Key of(const QString &date, const QString &time, const QString &name, int score);
        bool operator==(const Key &other) const;
    };
    friend size_t qHash(const Key &key, size_t seed);

    // Lines or records that wait for their other half, oldest first.
    struct Queue
    {
        QVarLengthArray<int, 1> items;
        qsizetype head = 0;
        bool empty() const { return head == items.size(); }
        int take() { return items.at(head++); }
    };
    struct Waiting
    {
        Queue lines, records;
    };

    QHash<Key, Waiting> m_waiting; // only keys with something waiting
    QList<int> m_lineRecord;
    QList<int> m_unfinished;
    qsizetype m_records = 0; // records seen
};

struct Join
{
    QList<int> lineRecord;
    QList<int> unfinished;
};

// The whole join at once.
Join join(const QList<results::ResultRecord> &lines, const QList<answers::Record> &records);

// An unfinished exercise as a row of the results table: its moment, the name as typed, the score
// so far.
results::ResultRecord asLine(const answers::Record &record, const regional::RegionalSettings &settings);

} // namespace answersjoin
