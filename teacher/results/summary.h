// Figures drawn from the results the view shows: one pupil's scores in time order (also one line
// per lesson), and how the class's scores spread over score bands.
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

// The readable lines of `name` (exactly), oldest first; lines without a readable date left out.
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
    int from = 0; // scores from..to, both included
    int to = 0;
    int count = 0;
};

// A right answer is worth 20 points, so the bands are 20 wide, from the lowest score's band up
// to the highest one's, empty bands included.
inline constexpr int bandWidth = 20;
QList<Band> scoreBands(const QList<const results::ResultRecord *> &records);

} // namespace summary
