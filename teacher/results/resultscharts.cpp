/*
 * Fills two charts, one pupil's scores over time and the spread of scores over bands, and draws
 * them one above the other for the report. Each show function clears its chart, sets the title
 * and, when there is nothing to plot, stops there, leaving a titled empty chart. Otherwise it
 * makes axes and series anew, adds them to the chart and only then attaches them to each other.
 * The printed version is rendered from the same views, so it shows what was last put into them.
 */
#include "teacher/results/resultscharts.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QLineSeries>
#include <QPainter>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>

namespace {

QChartView *makeView(QWidget *parent)
{
    // The view owns the chart made here, and the parent owns the view.
    auto *view = new QChartView(new QChart, parent);
    view->setRenderHint(QPainter::Antialiasing);
    view->chart()->legend()->hide();
    view->setMinimumSize(320, 220);
    return view;
}

void clearChart(QChart *chart)
{
    chart->removeAllSeries();
    for (QAbstractAxis *axis : chart->axes()) {
        // A removed axis belongs to the caller, so it is deleted here; without this step each
        // refill would add another pair of axes.
        chart->removeAxis(axis);
        delete axis;
    }
}

} // namespace

ResultsCharts::ResultsCharts(QWidget *parent)
    : QWidget(parent)
    , m_pupil(makeView(this))
    , m_bands(makeView(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pupil);
    layout->addWidget(m_bands);
    // Gives both charts their titles before any data arrives.
    showPupil({}, {});
    showBands({}, 0);
}

void ResultsCharts::showPupil(const QString &name, const QList<summary::LessonScores> &lessons)
{
    QChart *chart = m_pupil->chart();
    clearChart(chart);
    // Hidden before the early returns, so that the legend of the last pupil does not stay over an
    // empty chart.
    chart->legend()->hide();
    if (name.isEmpty()) {
        chart->setTitle(QStringLiteral("Баллы ученика: выберите строку таблицы или ученика"));
        return;
    }
    qsizetype count = 0;
    QDateTime first, last;
    // Starting from 0 keeps zero on the score axis: scores of 40 to 70 give a range of -10 to 80,
    // and negative scores extend it downwards.
    int low = 0, high = 0;
    for (const summary::LessonScores &lesson : lessons) {
        count += lesson.points.size();
        for (const summary::Point &p : lesson.points) {
            // An invalid moment stands for "none yet", so the first point sets both ends of the
            // range.
            first = first.isValid() ? std::min(first, p.at) : p.at;
            last = last.isValid() ? std::max(last, p.at) : p.at;
            low = std::min(low, p.score);
            high = std::max(high, p.score);
        }
    }
    chart->setTitle(QStringLiteral("Баллы ученика: %1 (%2)").arg(name).arg(count));
    if (count == 0)
        return;
    auto *x = new QDateTimeAxis;
    x->setFormat(QStringLiteral("dd.MM.yy"));
    // At least two ticks and at most six: 1 point gives 2, 4 give 4 and 20 give 6.
    x->setTickCount(std::min<int>(6, std::max<int>(2, int(count))));
    // An hour is added on both sides, which keeps the outer points off the frame and gives a
    // single point a range of two hours instead of none.
    x->setRange(first.addSecs(-3600), last > first ? last.addSecs(3600) : first.addSecs(3600));
    auto *y = new QValueAxis;
    y->setRange(low - 10, high + 10);
    y->setLabelFormat(QStringLiteral("%d"));
    y->setTitleText(QStringLiteral("баллы"));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    for (const summary::LessonScores &lesson : lessons) {
        auto *line = new QLineSeries;
        // Points whose lesson is not known still form a line, under a name of their own in the
        // legend.
        line->setName(lesson.lesson.isEmpty() ? QStringLiteral("занятие неизвестно") : lesson.lesson);
        line->setPointsVisible(true);
        for (const summary::Point &p : lesson.points)
            line->append(double(p.at.toMSecsSinceEpoch()), p.score);
        // The points are in milliseconds since the epoch, the unit of the time axis; the line has
        // to be in the chart before the axes can be attached to it.
        chart->addSeries(line);
        line->attachAxis(x);
        line->attachAxis(y);
    }
    // One line needs no legend; several are told apart by it.
    chart->legend()->setVisible(lessons.size() > 1);
}

void ResultsCharts::showBands(const QList<summary::Band> &bands, int lines)
{
    QChart *chart = m_bands->chart();
    clearChart(chart);
    chart->setTitle(QStringLiteral("Распределение баллов (строк: %1)").arg(lines));
    if (bands.isEmpty())
        return;
    auto *set = new QBarSet(QStringLiteral("строк"));
    QStringList labels;
    int most = 0;
    for (const summary::Band &b : bands) {
        *set << b.count;
        labels << QString::number(b.from);
        most = std::max(most, b.count);
    }
    auto *series = new QBarSeries;
    series->append(set);
    chart->addSeries(series);
    auto *x = new QBarCategoryAxis;
    x->append(labels);
    // More than eight labels are turned upright so that they fit beside each other.
    x->setLabelsAngle(labels.size() > 8 ? -90 : 0);
    x->setTitleText(QStringLiteral("баллы: от … (полосы по %1)").arg(summary::bandWidth));
    // Whole numbers of lines only: about five steps, each a whole number.
    const int step = std::max(1, (most + 4) / 5);
    auto *y = new QValueAxis;
    y->setRange(0, ((most + step - 1) / step) * step);
    // With dynamic ticks the marks stand at 0 and each step from there; a fixed number of ticks
    // could fall on fractions, which "%d" would show as wrong whole numbers.
    y->setTickType(QValueAxis::TicksDynamic);
    y->setTickAnchor(0);
    y->setTickInterval(step);
    y->setLabelFormat(QStringLiteral("%d"));
    y->setTitleText(QStringLiteral("строк"));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(x);
    series->attachAxis(y);
}

void ResultsCharts::render(QPainter &painter, const QRectF &target) const
{
    // The report passes a target 0.9 of its width high, so each chart gets a strip of 0.45 of the
    // width.
    const qreal half = target.height() / 2;
    const QRectF top(target.left(), target.top(), target.width(), half);
    const QRectF bottom(target.left(), target.top() + half, target.width(), half);
    m_pupil->render(&painter, top, m_pupil->viewport()->rect());
    m_bands->render(&painter, bottom, m_bands->viewport()->rect());
}
