/*
 * Pairs result lines with answers records through one hash table, where whichever half comes first
 * waits in a queue under its key. A newcomer takes the oldest waiting half or else queues itself,
 * so a key never has both lines and records waiting. Callers pass the whole growing lists each
 * time, and the counts already handled tell where to go on.
 */
#include "teacher/results/answersjoin.h"

namespace answersjoin {

Joiner::Key Joiner::Key::of(const QString &date, const QString &time, const QString &name, int score)
{
    return Key{results::asWritten(date), results::asWritten(time), results::asWritten(name), score};
}

bool Joiner::Key::operator==(const Key &other) const
{
    return score == other.score && time == other.time && name == other.name && date == other.date;
}

size_t qHash(const Joiner::Key &key, size_t seed)
{
    return qHashMulti(seed, key.date, key.time, key.name, key.score);
}

void Joiner::addLines(const QList<results::ResultRecord> &lines)
{
    // m_lineRecord has one entry per line seen, so its size is also the index of the next new
    // line. That is why a line that is not ok still gets its -1 below.
    for (qsizetype i = m_lineRecord.size(); i < lines.size(); ++i) {
        const results::ResultRecord &line = lines.at(i);
        int found = -1;
        if (line.ok) {
            const Key key = Key::of(line.dateText, line.timeText, line.name, line.score);
            Waiting &w = m_waiting[key];
            if (!w.records.empty())
                found = w.records.take();
            else
                w.lines.items.append(int(i));
            // An emptied entry is dropped at once; w refers into the table and must not be used
            // after this.
            if (w.lines.empty() && w.records.empty())
                m_waiting.remove(key);
        }
        m_lineRecord.append(found);
    }
}

QList<int> Joiner::addRecords(const QList<answers::Record> &records)
{
    QList<int> paired;
    // A whole file at once: its records wait in the table until their lines come.
    if (records.size() - m_records > 1000)
        m_waiting.reserve(m_waiting.size() + (records.size() - m_records));
    for (; m_records < records.size(); ++m_records) {
        const answers::Record &r = records.at(m_records);
        if (!r.finished) {
            m_unfinished.append(int(m_records));
            continue;
        }
        const Key key = Key::of(r.date, r.time, r.name, r.score);
        Waiting &w = m_waiting[key];
        if (!w.lines.empty()) {
            const int line = w.lines.take();
            m_lineRecord[line] = int(m_records);
            paired.append(line);
        } else {
            w.records.items.append(int(m_records));
        }
        if (w.lines.empty() && w.records.empty())
            m_waiting.remove(key);
    }
    return paired;
}

Join join(const QList<results::ResultRecord> &lines, const QList<answers::Record> &records)
{
    Joiner joiner;
    // With the records queued first, no line is waiting yet, so the returned list is empty and can
    // be ignored.
    joiner.addRecords(records);
    joiner.addLines(lines);
    return Join{joiner.lineRecord(), joiner.unfinished()};
}

results::ResultRecord asLine(const answers::Record &record, const regional::RegionalSettings &settings)
{
    results::ResultRecord line;
    line.ok = true;
    line.dateText = record.date;
    line.timeText = record.time;
    line.date = results::parseResultDate(record.date, settings);
    line.time = results::parseResultTime(record.time, settings);
    line.name = record.shownName();
    line.score = record.score;
    return line;
}

} // namespace answersjoin
