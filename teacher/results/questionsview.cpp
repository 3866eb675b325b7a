/*
 * Fills a page with a caption, a table and a bar chart from the question figures of one lesson.
 * Data comes in through showFigures(), which remembers what it was last given, returns at once
 * when nothing differs, and otherwise sets the caption and passes the figures on to fillTable()
 * and fillChart(). The cell texts come from questionstats and the bars from charts, so this code
 * decides just the arrangement, the alignment and the column widths.
 */
#include "teacher/results/questionsview.h"

#include "platform/plaintext.h"
#include "teacher/results/charts.h"

#include <QChart>
#include <QChartView>
#include <QHeaderView>
#include <QLabel>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Positions in the lists that questionstats::header() and rowTexts() return; a column added or
// moved there shifts these two as well, and with them the alignment and the stretched column.
constexpr int answerColumn = 1;
constexpr int confusedColumn = 7;

// Columns whose figures read best right-aligned: all but the answer and the confusion.
bool isFigure(int column)
{
    return column != answerColumn && column != confusedColumn;
}

} // namespace

QuestionsView::QuestionsView(QWidget *parent)
    : QWidget(parent)
    , m_caption(new QLabel(this))
    , m_table(new QTableWidget(this))
    , m_chart(new QChartView(new QChart, this))
{
    m_caption->setWordWrap(true);
    m_caption->setTextFormat(Qt::PlainText);
    m_table->setAccessibleName(QStringLiteral("Вопросы занятия"));
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->verticalHeader()->hide();
    m_table->setColumnCount(int(questionstats::header().size()));
    m_table->setHorizontalHeaderLabels(questionstats::header());
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Comes after the call for the whole header, which sets the mode of all sections and would
    // undo this one; the column has to exist by now too, hence setColumnCount() first.
    m_table->horizontalHeader()->setSectionResizeMode(confusedColumn, QHeaderView::Stretch);
    m_chart->setRenderHint(QPainter::Antialiasing);
    m_chart->chart()->legend()->hide();
    m_chart->setMinimumHeight(200);
    m_chart->setAccessibleName(QStringLiteral("Верно с первого раза по заданиям"));

    auto *split = new QSplitter(Qt::Vertical, this);
    split->addWidget(m_table);
    split->addWidget(m_chart);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_caption);
    layout->addWidget(split, 1);
    // These arguments equal the members' initial values, but m_shown is still false, so the call
    // gets past the comparison and puts up the prompt to choose a lesson.
    showFigures({}, 0, {});
}

void QuestionsView::showFigures(const QString &lesson, int exercises, const QList<questionstats::TaskFigures> &figures)
{
    // A line of another lesson, or of a pupil the filters hide, changes nothing here.
    if (m_shown && lesson == m_lesson && exercises == m_exercises && figures == m_figures)
        return;
    m_shown = true;
    m_lesson = lesson;
    m_exercises = exercises;
    m_figures = figures;
    if (lesson.isEmpty())
        m_caption->setText(QStringLiteral("Выберите занятие в фильтре «Занятие»: здесь появятся его вопросы, самые трудные первыми."));
    else
        m_caption->setText(QStringLiteral("Занятие «%1»: упражнений %2, вопросов %3. Самые трудные вопросы первыми.")
                               .arg(plaintext::visible(lesson))
                               .arg(exercises)
                               .arg(figures.size()));
    // With no lesson chosen the table and the chart are emptied whatever figures were passed.
    fillTable(lesson.isEmpty() ? QList<questionstats::TaskFigures>() : figures);
    fillChart(lesson.isEmpty() ? QList<questionstats::TaskFigures>() : figures);
}

void QuestionsView::fillTable(const QList<questionstats::TaskFigures> &figures)
{
    // The columns are fitted to their texts once, not after each of the cells.
    QHeaderView *header = m_table->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    // Rows beyond the new count are dropped with their items; in the rows that stay, setItem()
    // below deletes the old item and the table owns the new one.
    m_table->setRowCount(int(figures.size()));
    for (int row = 0; row < figures.size(); ++row) {
        const QStringList texts = questionstats::rowTexts(figures.at(row));
        for (int column = 0; column < texts.size(); ++column) {
            auto *item = new QTableWidgetItem(plaintext::visible(texts.at(column)));
            if (isFigure(column))
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_table->setItem(row, column, item);
        }
    }
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    header->setSectionResizeMode(confusedColumn, QHeaderView::Stretch);
}

void QuestionsView::fillChart(const QList<questionstats::TaskFigures> &figures)
{
    charts::fillQuestions(m_chart->chart(), figures);
}
