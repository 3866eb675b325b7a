/*
 * Stacks two chart views in one column and refills the chart each view holds whenever new figures
 * are handed in; the drawing itself is left to the functions in charts. The constructor fills both
 * with empty data, so each has been through its fill function before the first real figures come.
 */
#include "teacher/results/resultscharts.h"

#include "teacher/results/charts.h"

#include <QChart>
#include <QChartView>
#include <QLegend>
#include <QVBoxLayout>

namespace {

QChartView *makeView(QWidget *parent, const QString &name)
{
    // The view owns the chart and `parent` owns the view, so neither is deleted by hand.
    auto *view = new QChartView(new QChart, parent);
    view->setRenderHint(QPainter::Antialiasing);
    view->chart()->legend()->hide();
    view->setMinimumSize(300, 220);
    view->setAccessibleName(name);
    return view;
}

} // namespace

ResultsCharts::ResultsCharts(QWidget *parent)
    : QWidget(parent)
    , m_pupil(makeView(this, QStringLiteral("Баллы ученика по времени")))
    , m_bands(makeView(this, QStringLiteral("Распределение баллов")))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pupil);
    layout->addWidget(m_bands);
    showPupil({}, {});
    showBands({}, 0);
}

void ResultsCharts::showPupil(const QString &name, const QList<summary::LessonScores> &lessons)
{
    charts::fillPupil(m_pupil->chart(), name, lessons);
}

void ResultsCharts::showBands(const QList<summary::Band> &bands, int exercises)
{
    charts::fillBands(m_bands->chart(), bands, exercises);
}
