// The two charts beside the results table: one pupil's scores over time, a line per lesson, and
// how the scores of the finished exercises shown spread over score bands (drawn by charts.h, as
// in the reports).
#pragma once

#include "teacher/results/summary.h"

#include <QWidget>

class QChartView;

class ResultsCharts : public QWidget
{
    Q_OBJECT
public:
    explicit ResultsCharts(QWidget *parent = nullptr);

    // `name` empty: no pupil chosen.
    void showPupil(const QString &name, const QList<summary::LessonScores> &lessons);
    // `exercises`: the finished exercises the bands count.
    void showBands(const QList<summary::Band> &bands, int exercises);

    QChartView *pupilChart() const { return m_pupil; }
    QChartView *bandsChart() const { return m_bands; }

private:
    QChartView *m_pupil;
    QChartView *m_bands;
};
