/*
 * Chooses where an axis puts its ticks and how time ticks are labelled. Numbers and times share
 * one method: steps are tried from short to long, and the first whose ticks fit the limit is
 * taken. Time ticks start at a rounded-down moment and advance until the last moment is covered,
 * and the step taken then decides the label format.
 */
#include "teacher/results/chartscale.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace chartscale {

// Both ends are rounded outwards to the step before its ticks are counted. For 0 to 87 with 6
// ticks the rough step is 17.4 and the power 10: step 10 needs 10 ticks, step 20 covers 0 to 100
// in 6.
Scale nice(double low, double high, int maxTicks, bool whole)
{
    maxTicks = std::max(2, maxTicks);
    if (!std::isfinite(low) || !std::isfinite(high))
        return {};
    if (high < low)
        std::swap(low, high);
    // A zero span would give log10(0) below, so a flat range grows upwards: 7 to 7 becomes 7 to 8.
    if (high - low < (whole ? 1 : 1e-9))
        high = low + (whole ? 1 : 1);
    const double rough = (high - low) / (maxTicks - 1);
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (double factor : {1.0, 2.0, 5.0, 10.0, 20.0}) {
        double step = factor * power;
        if (whole)
            step = std::max(1.0, std::round(step));
        const double first = std::floor(low / step) * step, last = std::ceil(high / step) * step;
        const Scale s{first, last, step};
        if (s.ticks() <= maxTicks)
            return s;
    }
    const double step = 50 * power;
    return {std::floor(low / step) * step, std::ceil(high / step) * step, step};
}

namespace {

// In each table entry one field is 0. Months are tested first, since a month step's secs of 0
// would be a zero divisor in floorTo.
struct Step
{
    qint64 secs; // a step under a month
    int months;  // or a number of months
};

// Steps a reader counts in, shortest first.
const Step steps[] = {{60, 0},        {5 * 60, 0},     {10 * 60, 0},    {15 * 60, 0},     {30 * 60, 0},
                      {3600, 0},      {2 * 3600, 0},   {3 * 3600, 0},   {6 * 3600, 0},    {12 * 3600, 0},
                      {86400, 0},     {2 * 86400, 0},  {7 * 86400, 0},  {14 * 86400, 0},  {0, 1},
                      {0, 2},         {0, 3},          {0, 6},          {0, 12},          {0, 24},
                      {0, 60},        {0, 120}};

// The round moment at or before `t` for `step`: local midnight for days, a Monday for weeks, the
// first of a month for months.
QDateTime floorTo(const QDateTime &t, const Step &step)
{
    if (step.months > 0) {
        // Months counted through the years, so quarters start in January: May 2024 is 24292, which
        // a step of 3 takes back to 24291, April.
        const int index = t.date().year() * 12 + t.date().month() - 1;
        const int start = index - index % step.months;
        return QDateTime(QDate(start / 12, start % 12 + 1, 1), QTime(0, 0));
    }
    if (step.secs >= 7 * 86400) {
        const QDate monday = t.date().addDays(1 - t.date().dayOfWeek());
        return QDateTime(monday, QTime(0, 0));
    }
    if (step.secs >= 86400) {
        const qint64 day = t.date().toJulianDay();
        return QDateTime(QDate::fromJulianDay(day - day % (step.secs / 86400)), QTime(0, 0));
    }
    const int secs = t.time().msecsSinceStartOfDay() / 1000;
    return QDateTime(t.date(), QTime::fromMSecsSinceStartOfDay(int(secs - secs % step.secs) * 1000));
}

// Days and months are added by date, not as seconds, so ticks stay at local midnight when the
// clocks change.
QDateTime next(const QDateTime &t, const Step &step)
{
    if (step.months > 0)
        return QDateTime(t.date().addMonths(step.months), QTime(0, 0));
    if (step.secs >= 86400)
        return QDateTime(t.date().addDays(step.secs / 86400), QTime(0, 0));
    return t.addSecs(step.secs);
}

// One tick past maxTicks ends the list: that tells timeTicks the step is too short, without
// listing every minute of a year.
QList<QDateTime> ticksFor(const QDateTime &first, const QDateTime &last, const Step &step, int maxTicks)
{
    QList<QDateTime> out;
    for (QDateTime t = floorTo(first, step);; t = next(t, step)) {
        out.append(t);
        if (t >= last || out.size() > maxTicks)
            break;
    }
    return out;
}

} // namespace

QList<TimeTick> timeTicks(const QDateTime &from, const QDateTime &to, int maxTicks)
{
    maxTicks = std::max(2, maxTicks);
    QDateTime first = std::min(from, to), last = std::max(from, to);
    // One moment alone: the hour around it.
    if (first.secsTo(last) < 60) {
        first = first.addSecs(-30 * 60);
        last = last.addSecs(30 * 60);
    }
    QList<QDateTime> moments;
    const Step *used = nullptr;
    for (const Step &step : steps) {
        moments = ticksFor(first, last, step, maxTicks);
        used = &step;
        if (moments.size() <= maxTicks)
            break;
    }
    const bool withTime = used->months == 0 && used->secs < 86400;
    const bool withYear = first.date().year() != last.date().year() || used->months >= 12;
    QList<TimeTick> out;
    // Null at first, so a first tick with a time also carries its date.
    QDate shown;
    for (const QDateTime &t : moments) {
        QString label;
        if (!withTime)
            label = t.toString(withYear || used->months > 0 ? QStringLiteral("dd.MM.yy") : QStringLiteral("dd.MM"));
        else if (t.date() != shown)
            label = t.toString(QStringLiteral("dd.MM HH:mm"));
        else
            label = t.toString(QStringLiteral("HH:mm"));
        shown = t.date();
        out.append({t, label});
    }
    return out;
}

QStringList momentLabels(const QList<QDateTime> &moments)
{
    // Counted before labelling, because a moment's label also depends on those after it.
    QHash<QDate, int> perDay;
    QSet<int> years;
    for (const QDateTime &t : moments) {
        ++perDay[t.date()];
        years.insert(t.date().year());
    }
    QStringList out;
    for (const QDateTime &t : moments) {
        QString label = t.toString(years.size() > 1 ? QStringLiteral("dd.MM.yy") : QStringLiteral("dd.MM"));
        if (perDay.value(t.date()) > 1)
            label += t.toString(QStringLiteral(" HH:mm"));
        out.append(label);
    }
    return out;
}

} // namespace chartscale
