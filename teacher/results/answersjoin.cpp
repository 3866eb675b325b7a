#include "teacher/results/answersjoin.h"

#include <QHash>

namespace answersjoin {

namespace {

QString key(const QString &date, const QString &time, const QString &name, int score)
{
    QString k;
    k.reserve(date.size() + time.size() + name.size() + 16);
    k += date;
    k += QChar(0x1F);
    k += time;
    k += QChar(0x1F);
    k += name;
    k += QChar(0x1F);
    k += QString::number(score);
    return k;
}

// The finished records under one key, and how many of them the lines took so far.
struct Waiting
{
    QList<int> records;
    qsizetype taken = 0;
};

} // namespace

Join join(const QList<results::ResultRecord> &lines, const QList<answers::Record> &records)
{
    Join out;
    QHash<QString, Waiting> waiting;
    waiting.reserve(records.size());
    for (qsizetype i = 0; i < records.size(); ++i) {
        const answers::Record &r = records.at(i);
        if (r.finished)
            waiting[key(r.date, r.time, r.name, r.score)].records.append(int(i));
        else
            out.unfinished.append(int(i));
    }
    out.lineRecord.reserve(lines.size());
    for (const results::ResultRecord &line : lines) {
        int found = -1;
        if (line.ok) {
            const auto it = waiting.find(key(line.dateText, line.timeText, line.name, line.score));
            if (it != waiting.end() && it->taken < it->records.size())
                found = it->records.at(it->taken++);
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
