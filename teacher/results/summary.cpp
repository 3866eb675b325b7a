/*
 * Turns parsed result records into the data of two charts: one pupil's scores in time order, whole
 * or split by lesson, and a histogram of scores. The split groups the records first and runs each
 * group through the single-pupil function, so both follow the same rules for names and dates. The
 * histogram settles a band width, lays out the bands, then counts scores into them; the axis title
 * reads the width back from the finished bands. Nothing is kept between calls.
 */
#include "teacher/results/summary.h"

#include "teacher/results/pupils.h"

#include <QHash>
#include <QMap>
#include <QStringList>

#include <algorithm>

namespace summary {

namespace {

// Rounded down, also for negative scores.
qint64 floorDiv(qint64 a, qint64 b)
{
    // C++ division truncates toward zero, so one is taken off when there is a remainder and the
    // signs differ: -5 / 20 gives 0 and becomes -1, while -40 / 20 stays -2. Otherwise -19..19
    // would all share band 0.
    const qint64 q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

qint64 bandCount(qint64 low, qint64 high, qint64 width)
{
    return floorDiv(high, width) - floorDiv(low, width) + 1;
}

// 20, 40, 100, 200, 400, 1000, 2000, ...: the first width that covers low..high in at most
// maxBands bands. Scores are ints, so the widths stay far below qint64's range.
qint64 widthFor(qint64 low, qint64 high)
{
    static constexpr int steps[] = {1, 2, 5};
    // Needs no upper limit, as a width beyond both ends leaves two bands at most. For -30..790,
    // width 20 gives 42 bands, 40 gives 21 and 100 gives 9, so 100 is taken.
    for (qint64 scale = bandWidth;; scale *= 10) {
        for (int step : steps) {
            if (bandCount(low, high, scale * step) <= maxBands)
                return scale * step;
        }
    }
}

} // namespace

QList<Point> pupilScores(const QList<const results::ResultRecord *> &records, const QString &name)
{
    const QString key = pupils::pupilKey(name);
    QHash<QString, bool> same; // a pupil's few spellings are keyed once each
    QList<Point> points;
    for (const results::ResultRecord *r : records) {
        if (!r->ok || !r->date.isValid())
            continue;
        auto found = same.constFind(r->name);
        if (found == same.cend())
            found = same.insert(r->name, pupils::pupilKey(r->name) == key);
        if (found.value())
            points.append(Point{QDateTime(r->date, r->time), r->score});
    }
    // Stable, so records with equal times keep the order they were given in.
    std::stable_sort(points.begin(), points.end(), [](const Point &a, const Point &b) { return a.at < b.at; });
    return points;
}

QList<LessonScores> pupilScoresByLesson(const QList<const results::ResultRecord *> &records, const QStringList &lessons,
                                        const QString &name)
{
    QMap<QString, QList<const results::ResultRecord *>> byLesson;
    // The lists are matched by index; value() yields an empty lesson past the end of a shorter
    // `lessons`.
    for (qsizetype i = 0; i < records.size(); ++i)
        byLesson[lessons.value(i)].append(records.at(i));
    QList<LessonScores> out;
    for (auto it = byLesson.begin(); it != byLesson.end(); ++it) {
        QList<Point> points = pupilScores(it.value(), name);
        if (!points.isEmpty())
            out.append(LessonScores{it.key(), points});
    }
    std::sort(out.begin(), out.end(), [](const LessonScores &a, const LessonScores &b) {
        if (a.lesson.isEmpty() != b.lesson.isEmpty())
            return b.lesson.isEmpty();
        return a.lesson.localeAwareCompare(b.lesson) < 0;
    });
    return out;
}

QList<Band> scoreBands(const QList<const results::ResultRecord *> &records)
{
    QList<qint64> scores;
    for (const results::ResultRecord *r : records) {
        if (r->ok)
            scores.append(r->score);
    }
    QList<Band> bands;
    if (scores.isEmpty())
        return bands;
    std::sort(scores.begin(), scores.end());

    // The middle of the class: the scores within twice the quartiles' distance (at least 100
    // points) of the quartiles. With a narrow spread that is every score.
    qint64 low = scores.first(), high = scores.last();
    qint64 width = bandWidth;
    // Example: 0, 20, 40, 60, 5000 would need 251 bands. The quartiles are 20 and 60, the reach
    // 200, so low..high becomes 0..60 and the width is 20 again; 5000 goes to "больше 79".
    if (bandCount(low, high, width) > maxBands) {
        const qint64 q1 = scores.at(scores.size() / 4), q3 = scores.at(scores.size() * 3 / 4);
        const qint64 reach = 2 * std::max<qint64>(q3 - q1, 100);
        const auto first = std::lower_bound(scores.cbegin(), scores.cend(), q1 - reach);
        const auto last = std::upper_bound(scores.cbegin(), scores.cend(), q3 + reach) - 1;
        low = *first;
        high = *last;
        width = widthFor(low, high);
    }
    const qint64 lowBand = floorDiv(low, width), highBand = floorDiv(high, width);
    const qint64 bottom = lowBand * width, top = highBand * width + width - 1;

    auto outlier = [&](Band::Kind kind, qint64 from, qint64 to) {
        Band b{from, to, 0, kind, {}};
        b.label = kind == Band::Below ? QStringLiteral("меньше %1").arg(bottom) : QStringLiteral("больше %1").arg(top);
        return b;
    };
    if (scores.first() < bottom)
        bands.append(outlier(Band::Below, scores.first(), bottom - 1));
    for (qint64 b = lowBand; b <= highBand; ++b)
        bands.append(Band{b * width, b * width + width - 1, 0, Band::Range, QString::number(b * width)});
    if (scores.last() > top)
        bands.append(outlier(Band::Above, top + 1, scores.last()));

    // Outer bands exist only when a score falls in them, so first() and last() below are the right
    // ones. A leading "меньше" band shifts the ranges by one: with lowBand 3 and width 20, score
    // 75 goes to index 1 + 3 - 3 = 1.
    const qsizetype rangesFrom = scores.first() < bottom ? 1 : 0;
    for (qint64 s : scores) {
        if (s < bottom)
            ++bands.first().count;
        else if (s > top)
            ++bands.last().count;
        else
            ++bands[rangesFrom + qsizetype(floorDiv(s, width) - lowBand)].count;
    }
    return bands;
}

// Outer bands are skipped because their extent depends on the extreme scores; `to` is inclusive,
// hence the + 1.
qint64 bandsWidth(const QList<Band> &bands)
{
    for (const Band &b : bands) {
        if (b.kind == Band::Range)
            return b.to - b.from + 1;
    }
    return bandWidth;
}

QString bandsAxisTitle(const QList<Band> &bands)
{
    return QStringLiteral("баллы: от … (полосы по %1)").arg(bandsWidth(bands));
}

} // namespace summary
