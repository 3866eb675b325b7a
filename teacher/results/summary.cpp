#include "teacher/results/summary.h"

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
    std::stable_sort(points.begin(), points.end(), [](const Point &a, const Point &b) { return a.at < b.at; });
    return points;
}

QList<Band> scoreBands(const QList<const results::ResultRecord *> &records)
{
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
