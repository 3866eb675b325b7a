#include "teacher/results/answersjoin.h"

#include <QHash>

namespace answersjoin {

namespace {

// The four fields a line and its record share; views into the lines and records joined.
struct Key
{
    QStringView date, time, name;
    int score = 0;

    bool operator==(const Key &other) const
    {
        return score == other.score && time == other.time && name == other.name && date == other.date;
    }
};

size_t qHash(const Key &key, size_t seed = 0)
{
    return qHashMulti(seed, key.date, key.time, key.name, key.score);
}

// The finished records under one key, and how many of them the lines took so far. A key has
// one record but for the rare exercises ending in the same second, which go to `more`.
struct Waiting
{
    int first = -1;
    QList<int> more;
    qsizetype taken = 0;

    void add(int record)
    {
        if (first < 0)
            first = record;
        else
            more.append(record);
    }
    int take()
    {
        const qsizetype at = taken++;
        if (at == 0)
            return first;
        return at - 1 < more.size() ? more.at(at - 1) : -1;
    }
};

} // namespace

Join join(const QList<results::ResultRecord> &lines, const QList<answers::Record> &records)
{
    Join out;
    QHash<Key, Waiting> waiting;
    waiting.reserve(records.size());
    for (qsizetype i = 0; i < records.size(); ++i) {
        const answers::Record &r = records.at(i);
        if (r.finished)
            waiting[Key{r.date, r.time, r.name, r.score}].add(int(i));
        else
            out.unfinished.append(int(i));
    }
    out.lineRecord.reserve(lines.size());
    for (const results::ResultRecord &line : lines) {
        int found = -1;
        if (line.ok) {
            const auto it = waiting.find(Key{line.dateText, line.timeText, line.name, line.score});
            if (it != waiting.end())
                found = it->take();
        }
        out.lineRecord.append(found);
    }
    return out;
}

results::ResultRecord asLine(const answers::Record &record, const regional::RegionalSettings &settings)
{
    results::ResultRecord line;
    line.ok = true;
    line.dateText = record.date;
    line.timeText = record.time;
    line.date = results::parseResultDate(record.date, settings);
    line.time = results::parseResultTime(record.time, settings);
    line.name = record.name;
    line.score = record.score;
    return line;
}

} // namespace answersjoin
