// The rows shown, pupil by pupil (one pupil under every spelling of the name: pupilkey.h), for
// the reports and the charts: the scores per lesson, and the questions missed most with what was
// chosen instead.
#pragma once

#include "teacher/results/pupilkey.h"
#include "teacher/results/questionstats.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class ResultsModel;

namespace pupils {

struct Pupil
{
    QString key;
    QString name;          // the spelling used most often (of equals, the first)
    QStringList spellings; // every spelling, in order of first use
    QList<int> rows;       // the pupil's rows, in the order given
};

// The pupils of `rows` (rows of `model`), in alphabetical order of their names; lines that
// cannot be read belong to none.
QList<Pupil> group(const ResultsModel &model, const QList<int> &rows);

struct LessonLine
{
    QString lesson; // empty: no answers record names a lesson for these lines
    int finished = 0;
    int unfinished = 0;
    double average = 0; // over the finished exercises
    int best = 0;
    int last = 0;       // the latest finished exercise's score
    QDateTime first, latest;

    bool operator==(const LessonLine &) const = default;
};

// Per lesson of `rows` (in alphabetical order, lines of no known lesson last), and all lessons
// together as the last line (lesson "все занятия") when there are several.
QList<LessonLine> lessonLines(const ResultsModel &model, const QList<int> &rows);
// All of `rows` as one line.
LessonLine totals(const ResultsModel &model, const QList<int> &rows);

struct Missed
{
    QString lesson;
    questionstats::TaskFigures figures;
};

// The questions of `rows` answered wrong at least once, the lowest share right at the first
// choice first, at most `most`.
QList<Missed> mostMissed(const ResultsModel &model, const QList<int> &rows, int most);

} // namespace pupils
