// Where a chart's axes put their ticks: at round numbers (steps of 1, 2 or 5 times a power of
// ten) and at round moments (whole minutes, hours, days, weeks, months), labelled so that two
// ticks never read the same (the time of day shown where days repeat).
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

namespace chartscale {

struct Scale
{
    double low = 0;  // the first tick, at or below the lowest value
    double high = 1; // the last tick, at or above the highest value
    double step = 1;

    int ticks() const { return int((high - low) / step + 0.5) + 1; }
};

// At most `maxTicks` ticks covering `low` to `high`; with `whole` the step is at least 1.
Scale nice(double low, double high, int maxTicks = 6, bool whole = true);

struct TimeTick
{
    QDateTime at;
    QString label;
};

// At most `maxTicks` round moments from at or before `first` to at or after `last` (local time).
QList<TimeTick> timeTicks(const QDateTime &first, const QDateTime &last, int maxTicks = 6);

// A label for each of `moments` that tells them apart: the date, with the time where another of
// them falls on the same day.
QStringList momentLabels(const QList<QDateTime> &moments);

} // namespace chartscale
