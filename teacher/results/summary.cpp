/*
 * Turns result records into figures for charts and leaves the records as they are. The per-lesson
 * series come from grouping the records by lesson and running the one-pupil selection on each
 * group, so both pick and order points by the same rules. The score bands are counted separately,
 * over every readable record whatever its name or date.
 */
#include "teacher/results/summary.h"

#include <QMap>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace summary {

QList<Point> pupilScores(const QList<const results::ResultRecord *> &records, const QString &name)
{
    QList<Point> points;
    for (const results::ResultRecord *r : records) {
        if (r->ok && r->date.isValid() && r->name == name)
            points.append(Point{QDateTime(r->date, r->time), r->score});
    }
    // Stable, so results with the same date and time keep the order of the records.
    std::stable_sort(points.begin(), points.end(), [](const Point &a, const Point &b) { return a.at < b.at; });
    return points;
}

QList<LessonScores> pupilScoresByLesson(const QList<const results::ResultRecord *> &records, const QStringList &lessons,
                                        const QString &name)
{
    QMap<QString, QList<const results::ResultRecord *>> byLesson;
    // value() gives an empty lesson where the list is shorter than the records, so such records
    // join the unnamed group.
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
    // Integer division rounds toward zero and would put -15 in band 0 beside 15. With floor, -15
    // gives -1, the band -20..-1, and 45 gives 2, the band 40..59.
    auto bandOf = [](int score) { return int(std::floor(double(score) / bandWidth)); };
    bool any = false;
    int low = 0, high = 0;
    for (const results::ResultRecord *r : records) {
        if (!r->ok)
            continue;
        const int b = bandOf(r->score);
        low = any ? std::min(low, b) : b;
        high = any ? std::max(high, b) : b;
        any = true;
    }
    QList<Band> bands;
    if (!any)
        return bands;
    for (int b = low; b <= high; ++b)
        bands.append(Band{b * bandWidth, b * bandWidth + bandWidth - 1, 0});
    for (const results::ResultRecord *r : records) {
        if (r->ok)
            ++bands[bandOf(r->score) - low].count;
    }
    return bands;
}

} // namespace summary
