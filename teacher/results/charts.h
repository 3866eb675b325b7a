// The charts of the Results page and of its reports, drawn the same way in both: one pupil's
// scores over time (a line per lesson), how scores spread over bands, the share right at the
// first choice per task of a lesson. Ticks at round numbers and moments (chartscale), axis titles
// in plain words, every pupil's or lesson's text shown as plain text.
#pragma once

#include "teacher/results/questionstats.h"
#include "teacher/results/summary.h"

#include <QList>
#include <QString>

#include <memory>

class QChart;
class QPainter;
class QRectF;

namespace charts {

// Sets `chart` to show the pupil `name`'s scores (`name` empty: none chosen).
void fillPupil(QChart *chart, const QString &name, const QList<summary::LessonScores> &lessons);
// `exercises`: the finished exercises the bands count.
void fillBands(QChart *chart, const QList<summary::Band> &bands, int exercises);
void fillQuestions(QChart *chart, const QList<questionstats::TaskFigures> &figures);

// "от 40 до 59"
QString bandLabel(const summary::Band &band);
// "Распределение баллов: 4 завершённых упражнения"
QString bandsTitle(int exercises);

// A chart for paper: no background frame, the fonts a printed page reads at.
std::unique_ptr<QChart> paperChart();
// Draws `chart` (in no view) into `target` of `painter`, laid out at the size `target` has on
// paper (`dpi`: the painter's device resolution), so its letters print at their point sizes.
void paint(std::unique_ptr<QChart> chart, QPainter &painter, const QRectF &target, qreal dpi);

} // namespace charts
