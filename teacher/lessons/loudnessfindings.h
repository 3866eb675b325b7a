// What the checker says of how a lesson's questions sound: a question far louder or quieter
// than the lesson's own loudness, clipped, silent or nearly so, starting after a long silence,
// or far longer than the others. Each is a warning (the quiz still runs) whose fix names the
// editor's button that puts it right.
#pragma once

#include "teacher/editor/loudness/loudness.h"
#include "teacher/lessons/finding.h"

#include <QList>
#include <QString>

namespace check {

struct QuestionSound
{
    int task = 0;
    edit::Loudness loudness;
};

// A question this far (LU) from the median of the lesson's questions is heard as a jump.
inline constexpr double loudnessSpreadLu = 6.0;
// Silence before the voice longer than this makes a pupil think the sound did not start.
inline constexpr int leadingSilenceMs = 1000;
// A question longer than both of these (times the lesson's median, and seconds) stands out.
inline constexpr double longerThanMedian = 2.0;
inline constexpr int longQuestionMs = 5000;

// The findings on the questions of lesson `lesson` (its menu line), each measured.
QList<Finding> loudnessFindings(const QString &lesson, const QList<QuestionSound> &sounds);

// The one finding of a lesson whose questions could not be measured: `why` is the meter's message.
Finding loudnessNotMeasured(const QString &lesson, const QString &why);

} // namespace check
