// The two charts beside the results table: one pupil's scores over time, a line per lesson, and
// how the scores of the lines shown spread over score bands.
#pragma once

#include "teacher/results/summary.h"

#include <QWidget>

class QChartView;
class QPainter;

class ResultsCharts : public QWidget
{
    Q_OBJECT
public:
    explicit ResultsCharts(QWidget *parent = nullptr);

    // `name` empty: no pupil chosen.
    void showPupil(const QString &name, const QList<summary::LessonScores> &lessons);
    void showBands(const QList<summary::Band> &bands, int lines);

    QChartView *pupilChart() const { return m_pupil; }
    QChartView *bandsChart() const { return m_bands; }

    // Draws both charts, one above the other, into `target` (for the printed report).
    void render(QPainter &painter, const QRectF &target) const;

private:
    QChartView *m_pupil;
    QChartView *m_bands;
};
