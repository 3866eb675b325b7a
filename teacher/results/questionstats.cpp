/*
 * Works out, for each task number, how a set of answers records fared with it, and words the
 * figures as table rows. taskFigures() makes one pass over the questions, count() adding each to
 * the Tally of its task, and then derives the median, the most confused cell and that cell's text.
 * The counters in TaskFigures stop at the limit of their type instead of overflowing. header() and
 * rowTexts() have to list their columns in the same order.
 */
#include "teacher/results/questionstats.h"

#include "platform/displaytext.h"
#include "platform/plaintext.h"

#include <QHash>
#include <QLocale>
#include <QMap>

#include <algorithm>
#include <limits>
#include <numeric>

namespace questionstats {

namespace {

// What is gathered per task while the records are read.
struct Tally
{
    TaskFigures figures;
    // Times of the first right choice, at most one per question, all kept because a median needs
    // the whole list.
    QList<qint64> rightMs;
    QMap<int, int> wrongCells; // cell of the grid -> times chosen wrongly
};

qint64 addCapped(qint64 sum, qint64 add)
{
    // The sign of add tells which end was passed: only a positive one can run over the top.
    qint64 out = 0;
    if (__builtin_add_overflow(sum, add, &out))
        return add > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return out;
}

int incremented(int n)
{
    return n < std::numeric_limits<int>::max() ? n + 1 : n;
}

qint64 median(QList<qint64> values)
{
    if (values.isEmpty())
        return -1;
    // Sorts a copy, so the caller's list keeps its order. Times of 1000, 2000, 3000 and 9000 give
    // 2500; the first three alone give 2000.
    std::sort(values.begin(), values.end());
    const qsizetype mid = values.size() / 2;
    // std::midpoint: the mean of two times near the limit does not overflow.
    return values.size() % 2 ? values.at(mid) : std::midpoint(values.at(mid - 1), values.at(mid));
}

bool onGrid(int cell)
{
    return cell >= 1 && cell <= lesson::maxTasks;
}

void count(Tally &tally, const answers::Question &q)
{
    TaskFigures &f = tally.figures;
    f.asked = incremented(f.asked);
    if (!q.choices.isEmpty() && q.choices.first().right)
        f.rightFirst = incremented(f.rightFirst);
    bool foundRight = false;
    for (const answers::Choice &c : q.choices) {
        // A first right choice with a negative time adds no time, and a later right one does not
        // stand in for it. Wrong at cell 4, then right at 2300 ms, adds one wrong choice, one mark
        // on cell 4 and the time 2300, but nothing to rightFirst.
        if (c.right && !foundRight) {
            if (c.ms >= 0)
                tally.rightMs.append(c.ms);
            foundRight = true;
        } else if (!c.right) {
            f.wrongChoices = incremented(f.wrongChoices);
            // A wrong choice off the grid still counts as wrong but cannot become the confused
            // cell.
            if (onGrid(c.cell))
                ++tally.wrongCells[c.cell];
        }
    }
    f.hints = addCapped(f.hints, std::max(q.hints, 0));
    if (q.sound == answers::SoundState::Missing || q.sound == answers::SoundState::NoOutput)
        f.silent = incremented(f.silent);
}

// The cell chosen wrongly most often; of equals, the lowest.
int mostConfused(const QMap<int, int> &cells)
{
    int best = 0, times = 0;
    // The map runs in ascending order of cells, so the strict comparison keeps the lowest of
    // equals. With no cells the result stays 0, which is no cell.
    for (auto it = cells.begin(); it != cells.end(); ++it) {
        if (it.value() > times) {
            best = it.key();
            times = it.value();
        }
    }
    return best;
}

// The lesson folder most of the records name; of equals, the first named.
QString commonFolder(const QList<const answers::Record *> &records)
{
    QHash<QString, int> times;
    QString best;
    int most = 0;
    for (const answers::Record *r : records) {
        const int t = ++times[r->lessonFolder];
        if (t > most) {
            most = t;
            best = r->lessonFolder;
        }
    }
    return best;
}

QString decimal(double value)
{
    return QLocale(QLocale::Russian).toString(value, 'f', 1);
}

} // namespace

QList<TaskFigures> taskFigures(const QList<const answers::Record *> &records, const GridOf &gridOf)
{
    QHash<int, Tally> tallies;
    QHash<int, QString> answerOfCell; // a task's number is also the cell of its answer
    for (const answers::Record *r : records) {
        for (const answers::Question &q : r->questions) {
            if (!onGrid(q.taskNo))
                continue;
            Tally &t = tallies[q.taskNo];
            t.figures.taskNo = q.taskNo;
            if (!q.answer.isEmpty()) {
                t.figures.answer = q.answer;
                answerOfCell.insert(q.taskNo, q.answer);
            }
            count(t, q);
        }
    }
    const lessongrids::Grid *grid = gridOf && !records.isEmpty() ? gridOf(commonFolder(records)) : nullptr;
    QList<TaskFigures> out;
    out.reserve(tallies.size());
    for (Tally &t : tallies) {
        t.figures.medianMs = median(t.rightMs);
        t.figures.confusedCell = mostConfused(t.wrongCells);
        // Without a grid the only texts known are the answers of tasks that were asked, so a
        // confused cell may stay unnamed; cell 0 gets an empty text either way.
        t.figures.confusedAnswer = grid ? grid->cellText(t.figures.confusedCell) : answerOfCell.value(t.figures.confusedCell);
        out.append(t.figures);
    }
    std::sort(out.begin(), out.end(), [](const TaskFigures &a, const TaskFigures &b) {
        // rightFirst / asked compared without rounding
        const qint64 left = qint64(a.rightFirst) * b.asked, right = qint64(b.rightFirst) * a.asked;
        // 1 of 2 against 3 of 4 compares 4 with 6, so the weaker task leads. Each task number
        // occurs once, so the result does not depend on the hash's order.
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
    return QStringLiteral("путают с «") + plaintext::visible(displaytext::cut(f.confusedAnswer)) + QStringLiteral("»");
}

QStringList header()
{
    return {QStringLiteral("Задание"), QStringLiteral("Ответ"), QStringLiteral("Задан раз"), QStringLiteral("Верно сразу"),
            QStringLiteral("Ошибок в среднем"), QStringLiteral("Подсказок"), QStringLiteral("Время до верного"),
            QStringLiteral("Чаще выбирают вместо"), QStringLiteral("Без звука")};
}

QStringList rowTexts(const TaskFigures &f)
{
    // A median of 5400 ms reads "5,4 с"; a negative one means no time was gathered and becomes a
    // dash.
    return {QString::number(f.taskNo),
            plaintext::visible(displaytext::cut(f.answer)),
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
