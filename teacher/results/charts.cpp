#include "teacher/results/charts.h"

#include "platform/plaintext.h"
#include "platform/plural.h"
#include "teacher/results/chartscale.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QGuiApplication>
#include <QLegend>
#include <QLineSeries>
#include <QPainter>
#include <QScreen>
#include <QValueAxis>

#include <algorithm>

namespace charts {

namespace {

void clear(QChart *chart)
{
    chart->removeAllSeries();
    for (QAbstractAxis *axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
}

// A chart's title is rich text: pupil and lesson texts in it are escaped.
void setTitle(QChart *chart, const QString &plain)
{
    chart->setTitle(plain.toHtmlEscaped());
}

QValueAxis *valueAxis(double low, double high, int maxTicks, const QString &title)
{
    const chartscale::Scale s = chartscale::nice(low, high, maxTicks);
    auto *axis = new QValueAxis;
    axis->setRange(s.low, s.high);
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(s.low);
    axis->setTickInterval(s.step);
    axis->setLabelFormat(QStringLiteral("%d"));
    axis->setTitleText(title);
    return axis;
}

// A bar chart's axes: a bar under each label along the bottom, `y` up the left.
QBarCategoryAxis *barAxes(QChart *chart, QBarSeries *series, const QStringList &labels, const QString &title, QValueAxis *y)
{
    auto *x = new QBarCategoryAxis;
    x->append(labels);
    x->setTitleText(title);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(x);
    series->attachAxis(y);
    return x;
}

} // namespace

void fillPupil(QChart *chart, const QString &name, const QList<summary::LessonScores> &lessons)
{
    clear(chart);
    chart->legend()->hide();
    if (name.isEmpty()) {
        setTitle(chart, QStringLiteral("Баллы ученика: выберите строку таблицы или ученика"));
        return;
    }
    int count = 0;
    QDateTime first, last;
    int low = 0, high = 0;
    for (const summary::LessonScores &lesson : lessons) {
        for (const summary::Point &p : lesson.points) {
            first = count == 0 ? p.at : std::min(first, p.at);
            last = count == 0 ? p.at : std::max(last, p.at);
            low = count == 0 ? p.score : std::min(low, p.score);
            high = count == 0 ? p.score : std::max(high, p.score);
            ++count;
        }
    }
    setTitle(chart, QStringLiteral("Баллы ученика: %1 (%2)")
                        .arg(plaintext::visible(name),
                             counted(count, QStringLiteral("упражнение"), QStringLiteral("упражнения"), QStringLiteral("упражнений"))));
    if (count == 0)
        return;
    // The time axis: labels at round moments only, the time of day where days repeat.
    const QList<chartscale::TimeTick> ticks = chartscale::timeTicks(first, last, 6);
    auto *x = new QCategoryAxis;
    x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    const double from = double(ticks.first().at.toMSecsSinceEpoch()), to = double(ticks.last().at.toMSecsSinceEpoch());
    const double pad = (to - from) * 0.03;
    x->setRange(from - pad, to + pad);
    x->setStartValue(from - pad);
    // Within one day the ticks are times, and the day goes to the axis' title.
    const bool oneDay = ticks.first().at.date() == ticks.last().at.date();
    for (const chartscale::TimeTick &t : ticks)
        x->append(oneDay ? t.at.toString(QStringLiteral("HH:mm")) : t.label, double(t.at.toMSecsSinceEpoch()));
    x->setTitleText(oneDay ? QStringLiteral("Время, %1").arg(ticks.first().at.toString(QStringLiteral("dd.MM.yyyy")))
                           : QStringLiteral("Дата"));
    // Scores from 0 up, or from below 0 when a score was negative.
    // Room above the best score for its point.
    // In double: a crafted score at the int limit has room above it too.
    auto *y = valueAxis(std::min(0.0, double(low)), std::max(double(high) + std::max(1.0, double(high) / 20), 20.0), 6,
                        QStringLiteral("Баллы"));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    for (const summary::LessonScores &lesson : lessons) {
        auto *line = new QLineSeries;
        // Legend labels are rich text too.
        line->setName(lesson.lesson.isEmpty() ? QStringLiteral("занятие неизвестно") : plaintext::html(lesson.lesson));
        line->setPointsVisible(true);
        for (const summary::Point &p : lesson.points)
            line->append(double(p.at.toMSecsSinceEpoch()), p.score);
        chart->addSeries(line);
        line->attachAxis(x);
        line->attachAxis(y);
    }
    // One line needs no legend; several are told apart by it.
    chart->legend()->setVisible(lessons.size() > 1);
    chart->legend()->setAlignment(Qt::AlignBottom);
}

QString bandLabel(const summary::Band &band)
{
    if (band.kind != summary::Band::Range)
        return band.label; // "меньше …", "больше …": the scores far outside the class's
    return QStringLiteral("от %1 до %2").arg(band.from).arg(band.to);
}

QString bandsTitle(int exercises)
{
    return QStringLiteral("Распределение баллов: ")
           + counted(exercises, QStringLiteral("завершённое упражнение"), QStringLiteral("завершённых упражнения"),
                     QStringLiteral("завершённых упражнений"));
}

void fillBands(QChart *chart, const QList<summary::Band> &bands, int exercises)
{
    clear(chart);
    chart->legend()->hide();
    setTitle(chart, bandsTitle(exercises));
    if (bands.isEmpty())
        return;
    auto *set = new QBarSet(QStringLiteral("Упражнений"));
    QStringList labels;
    int most = 0;
    for (const summary::Band &b : bands) {
        *set << b.count;
        // Two lines, so that a band's range reads across under its bar; many bands in short.
        if (b.kind != summary::Band::Range)
            labels << (bands.size() > 8 ? b.label : QString(b.label).replace(QLatin1Char(' '), QStringLiteral("<br>")));
        else
            labels << (bands.size() > 8 ? QStringLiteral("%1–%2").arg(b.from).arg(b.to)
                                        : bandLabel(b).replace(QStringLiteral(" до "), QStringLiteral("<br>до ")));
        most = std::max(most, b.count);
    }
    auto *series = new QBarSeries;
    series->append(set);
    series->setBarWidth(0.8);
    chart->addSeries(series);
    QBarCategoryAxis *x = barAxes(chart, series, labels, QStringLiteral("Баллы"),
                                  valueAxis(0, std::max(most, 1), 6, QStringLiteral("Упражнений")));
    x->setLabelsAngle(labels.size() > 8 ? -90 : 0);
}

// Bars in task order, so the same task stands in the same place whatever the figures.
void fillQuestions(QChart *chart, const QList<questionstats::TaskFigures> &figures)
{
    clear(chart);
    chart->legend()->hide();
    setTitle(chart, QStringLiteral("Верно с первого раза, % по заданиям"));
    if (figures.isEmpty())
        return;
    QList<questionstats::TaskFigures> ordered = figures;
    std::sort(ordered.begin(), ordered.end(), [](const auto &a, const auto &b) { return a.taskNo < b.taskNo; });
    auto *set = new QBarSet(QStringLiteral("Верно с первого раза, %"));
    QStringList labels;
    for (const questionstats::TaskFigures &f : ordered) {
        *set << f.shareRight() * 100;
        labels << QString::number(f.taskNo);
    }
    auto *series = new QBarSeries;
    series->append(set);
    chart->addSeries(series);
    barAxes(chart, series, labels, QStringLiteral("Задание"), valueAxis(0, 100, 6, QStringLiteral("Верно сразу, %")));
}

std::unique_ptr<QChart> paperChart()
{
    auto chart = std::make_unique<QChart>();
    chart->setBackgroundRoundness(0);
    chart->setBackgroundPen(Qt::NoPen);
    chart->setMargins(QMargins(2, 2, 2, 2));
    chart->legend()->hide();
    QFont title(QStringLiteral("DejaVu Sans"), 10, QFont::Bold);
    chart->setTitleFont(title);
    chart->legend()->setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
    return chart;
}

void paint(std::unique_ptr<QChart> chart, QPainter &painter, const QRectF &target, qreal dpi)
{
    // The scene is laid out in the screen's units; a target so many millimetres wide is laid out
    // as that many millimetres of the screen, so the fonts keep their sizes on paper.
    const QScreen *screen = QGuiApplication::primaryScreen();
    const qreal screenDpi = screen ? screen->logicalDotsPerInch() : 96;
    const QSizeF size(target.width() * screenDpi / dpi, target.height() * screenDpi / dpi);
    const QFont labels(QStringLiteral("DejaVu Sans"), 8);
    const QFont titles(QStringLiteral("DejaVu Sans"), 8, QFont::Bold);
    for (QAbstractAxis *axis : chart->axes()) {
        axis->setLabelsFont(labels);
        axis->setTitleFont(titles);
    }
    QGraphicsScene scene;
    QChart *c = chart.release();
    scene.addItem(c); // the scene deletes it
    c->resize(size);
    c->layout()->activate();
    scene.setSceneRect(QRectF(QPointF(0, 0), size));
    scene.render(&painter, target, QRectF(QPointF(0, 0), size));
}

} // namespace charts
