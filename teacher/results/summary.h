// Figures drawn from the results the view shows: one pupil's scores in time order (also one line
// per lesson), and how the class's scores spread over score bands. Whatever the scores, the
// figures take time and memory by the lines given, never by the distance between two scores.
#pragma once

#include "lessonbase/resultline.h"

#include <QDateTime>
#include <QList>
#include <QStringList>

namespace summary {

struct Point
{
    QDateTime at;
    int score = 0;
};

// The readable lines of the pupil `name` (one pupil: names of one pupils::pupilKey), oldest
// first; lines without a readable date left out.
QList<Point> pupilScores(const QList<const results::ResultRecord *> &records, const QString &name);

struct LessonScores
{
    QString lesson; // empty: lines no answers record names a lesson for
    QList<Point> points;
};

// As pupilScores, one series per lesson (`lessons` holds each record's lesson, empty when none),
// lessons in alphabetical order, lines of no known lesson last.
QList<LessonScores> pupilScoresByLesson(const QList<const results::ResultRecord *> &records, const QStringList &lessons,
                                        const QString &name);

struct Band
{
    enum Kind { Range, Below, Above };
    qint64 from = 0; // scores from..to, both included
    qint64 to = 0;
    int count = 0;
    Kind kind = Range;
    QString label; // its name under its bar: the lowest score of a range, "меньше …", "больше …"
};

// A right answer is worth 20 points, so the bands are 20 wide, from the lowest score's band up to
// the highest one's, empty bands included, as long as that makes at most maxBands. A wider
// spread gets wider bands (40, 100, 200, 400, 1000, ...) over the scores of the class's middle,
// and the scores far outside it (a line written by hand, a crafted score) each side one band
// "меньше …" or "больше …": at most maxBands + 2 bands, whatever the scores.
inline constexpr int bandWidth = 20;
inline constexpr int maxBands = 20;
QList<Band> scoreBands(const QList<const results::ResultRecord *> &records);
// The width of the bands of `bands` (bandWidth when there are none).
qint64 bandsWidth(const QList<Band> &bands);
// The title of the bands' axis: "баллы: от … (полосы по N)".
QString bandsAxisTitle(const QList<Band> &bands);

} // namespace summary
