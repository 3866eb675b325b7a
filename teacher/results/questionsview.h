// The page "По вопросам": the questions of the lesson chosen in the filter, over the rows the
// filters show, as a table (hardest first) and a bar chart of the share answered right at the
// first choice per task.
#pragma once

#include "teacher/results/questionstats.h"

#include <QWidget>

class QChartView;
class QLabel;
class QTableWidget;

class QuestionsView : public QWidget
{
    Q_OBJECT
public:
    explicit QuestionsView(QWidget *parent = nullptr);

    // `lesson` empty: no single lesson chosen; `exercises`: how many records the figures cover.
    void showFigures(const QString &lesson, int exercises, const QList<questionstats::TaskFigures> &figures);

    QTableWidget *table() const { return m_table; }
    QChartView *chart() const { return m_chart; }
    QLabel *caption() const { return m_caption; }

private:
    void fillTable(const QList<questionstats::TaskFigures> &figures);
    void fillChart(const QList<questionstats::TaskFigures> &figures);

    QLabel *m_caption;
    QTableWidget *m_table;
    QChartView *m_chart;
    // What is shown, so that the same figures are not drawn again.
    bool m_shown = false;
    QString m_lesson;
    int m_exercises = 0;
    QList<questionstats::TaskFigures> m_figures;
};
