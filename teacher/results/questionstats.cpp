/*
 * Turns the answer records of a lesson into one line of figures per task, and those figures into
 * table texts. A first pass over the questions fills a tally per task; a second derives what needs
 * all the records, namely the median time and the answer most often chosen instead; a sort then
 * puts the hardest tasks first. The text functions work from the finished figures alone, so the
 * places that show the table get the same wording and column order.
 */
#include "teacher/results/questionstats.h"

#include <QHash>
#include <QLocale>
#include <QMap>

#include <algorithm>

namespace questionstats {

namespace {

// What is gathered per task while the records are read.
struct Tally
{
    TaskFigures figures;
    QList<qint64> rightMs;
    QMap<int, int> wrongCells; // cell -> times chosen wrongly
};

// Takes the list by value because it sorts it. For an even count the two middle values are
// averaged in whole milliseconds: 1000 and 1501 give 1250. An empty list gives -1, which the table
// shows as a dash.
qint64 median(QList<qint64> values)
{
    if (values.isEmpty())
        return -1;
    std::sort(values.begin(), values.end());
    const qsizetype mid = values.size() / 2;
    return values.size() % 2 ? values.at(mid) : (values.at(mid - 1) + values.at(mid)) / 2;
}

// Adds one asking of a task to its tally. A question without choices still counts as asked, which
// lowers the share right at first.
void count(Tally &tally, const answers::Question &q)
{
    TaskFigures &f = tally.figures;
    ++f.asked;
    if (!q.choices.isEmpty() && q.choices.first().right)
        ++f.rightFirst;
    // Only the first right choice gives a time; a later right one is passed over, while wrong
    // choices count wherever they stand.
    bool foundRight = false;
    for (const answers::Choice &c : q.choices) {
        if (c.right && !foundRight) {
            tally.rightMs.append(c.ms);
            foundRight = true;
        } else if (!c.right) {
            ++f.wrongChoices;
            ++tally.wrongCells[c.cell];
        }
    }
    f.hints += q.hints;
    if (q.sound == answers::SoundState::Missing || q.sound == answers::SoundState::NoOutput)
        ++f.silent;
}

// The cell chosen wrongly most often; of equals, the lowest.
int mostConfused(const QMap<int, int> &cells)
{
    // The map runs in ascending cell order and only a higher count replaces the best, so with
    // cells 3 and 5 both chosen twice, 3 stays. An empty map leaves 0, meaning no confusion.
    int best = 0, times = 0;
    for (auto it = cells.begin(); it != cells.end(); ++it) {
        if (it.value() > times) {
            best = it.key();
            times = it.value();
        }
    }
    return best;
}

QString decimal(double value)
{
    // The Russian locale writes a decimal comma: 1.5 becomes "1,5".
    return QLocale(QLocale::Russian).toString(value, 'f', 1);
}

} // namespace

QList<TaskFigures> taskFigures(const QList<const answers::Record *> &records)
{
    QHash<int, Tally> tallies;
    QHash<int, QString> answerOfCell; // a task's number is also the cell of its answer
    for (const answers::Record *r : records) {
        for (const answers::Question &q : r->questions) {
            Tally &t = tallies[q.taskNo];
            t.figures.taskNo = q.taskNo;
            // A record without the answer's text does not wipe out one already found; among those
            // with a text, the last read wins.
            if (!q.answer.isEmpty()) {
                t.figures.answer = q.answer;
                answerOfCell.insert(q.taskNo, q.answer);
            }
            count(t, q);
        }
    }
    QList<TaskFigures> out;
    out.reserve(tallies.size());
    // A second pass, because the wrongly chosen cell may belong to a task whose answer appears
    // only in a later record.
    for (Tally &t : tallies) {
        t.figures.medianMs = median(t.rightMs);
        t.figures.confusedCell = mostConfused(t.wrongCells);
        t.figures.confusedAnswer = answerOfCell.value(t.figures.confusedCell);
        out.append(t.figures);
    }
    std::sort(out.begin(), out.end(), [](const TaskFigures &a, const TaskFigures &b) {
        // rightFirst / asked compared without rounding
        const qint64 left = qint64(a.rightFirst) * b.asked, right = qint64(b.rightFirst) * a.asked;
        return left != right ? left < right : a.taskNo < b.taskNo;
    });
    return out;
}

QString confusedText(const TaskFigures &f)
{
    if (f.confusedCell == 0)
        return {};
    if (f.confusedAnswer.isEmpty())
        return QStringLiteral("ячейка %1").arg(f.confusedCell);
    return QStringLiteral("путают с «") + f.confusedAnswer + QStringLiteral("»");
}

QStringList header()
{
    // The order is shared with rowTexts(), with the column numbers in the questions view and with
    // the column shares of the PDF report; a change here has to be made there too.
    return {QStringLiteral("Задание"), QStringLiteral("Ответ"), QStringLiteral("Задан раз"), QStringLiteral("Верно сразу"),
            QStringLiteral("Ошибок в среднем"), QStringLiteral("Подсказок"), QStringLiteral("Время до верного"),
            QStringLiteral("Чаще выбирают вместо"), QStringLiteral("Без звука")};
}

QStringList rowTexts(const TaskFigures &f)
{
    // The share is rounded to whole percent only for show: 2 of 3 reads "67 %", while the sorting
    // uses the exact counts.
    return {QString::number(f.taskNo),
            f.answer,
            QString::number(f.asked),
            QStringLiteral("%1 %").arg(qRound(f.shareRight() * 100)),
            decimal(f.averageWrong()),
            QString::number(f.hints),
            f.medianMs < 0 ? QStringLiteral("—") : decimal(f.medianMs / 1000.0) + QStringLiteral(" с"),
            confusedText(f),
            QString::number(f.silent)};
}

QList<QStringList> rows(const QList<TaskFigures> &figures)
{
    QList<QStringList> out;
    out.reserve(figures.size());
    for (const TaskFigures &f : figures)
        out.append(rowTexts(f));
    return out;
}

} // namespace questionstats
