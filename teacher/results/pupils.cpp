/*
 * Groups rows of the results model by pupil or by lesson and sums them up. group() gathers rows
 * under their pupilKey; lessonLines(), totals() and mostMissed() take any list of rows, such as
 * one pupil's, and split it with byLesson or sum it whole. Scores go through summed() and add(),
 * which carry the running sum and the latest finished moment beside the line. Nothing is kept
 * between calls: each result is worked out from the model again.
 */
#include "teacher/results/pupils.h"

#include "teacher/results/resultsmodel.h"

#include <QHash>
#include <QMap>

#include <algorithm>

namespace pupils {

QList<Pupil> group(const ResultsModel &model, const QList<int> &rows)
{
    QList<Pupil> out;
    // The place of a key's pupil in both out and uses, which grow together. An index rather than a
    // pointer, since appending may move the elements.
    QHash<QString, qsizetype> at;
    QList<QHash<QString, int>> uses;
    for (int row : rows) {
        const results::ResultRecord &r = model.record(row);
        if (!r.ok)
            continue;
        const QString key = pupilKey(r.name);
        auto it = at.find(key);
        if (it == at.end()) {
            it = at.insert(key, out.size());
            out.append(Pupil{key, r.name, {}, {}});
            uses.append(QHash<QString, int>());
        }
        Pupil &p = out[*it];
        p.rows.append(row);
        // A crafted file may spell one name in thousands of ways: counted in a table, not looked
        // up in the list.
        if (++uses[*it][r.name] == 1)
            p.spellings.append(r.name);
    }
    for (qsizetype i = 0; i < out.size(); ++i) {
        int most = 0;
        for (const QString &spelling : out.at(i).spellings) {
            if (uses.at(i).value(spelling) > most) {
                most = uses.at(i).value(spelling);
                out[i].name = spelling;
            }
        }
    }
    std::stable_sort(out.begin(), out.end(), [](const Pupil &a, const Pupil &b) { return a.name.localeAwareCompare(b.name) < 0; });
    return out;
}

namespace {

QDateTime moment(const results::ResultRecord &r)
{
    return r.date.isValid() ? QDateTime(r.date, r.time) : QDateTime();
}

void add(LessonLine &line, const ResultsModel &model, int row, qint64 &sum, QDateTime &lastFinished)
{
    const results::ResultRecord &r = model.record(row);
    const QDateTime at = moment(r);
    // Unfinished exercises widen the dates too, but leave best, last and the sum alone.
    if (at.isValid()) {
        if (!line.first.isValid() || at < line.first)
            line.first = at;
        if (!line.latest.isValid() || at > line.latest)
            line.latest = at;
    }
    if (model.isUnfinished(row)) {
        ++line.unfinished;
        return;
    }
    // The first score is taken as it is, not compared with the initial 0.
    line.best = line.finished == 0 ? r.score : std::max(line.best, r.score);
    ++line.finished;
    sum += r.score;
    // The first finished row sets last even without a date; after that only a dated row no earlier
    // than the moment held replaces it. Scores of 5 at 10:00, 7 undated and 8 at 09:00 leave last
    // at 5.
    if (line.finished == 1 || (at.isValid() && (!lastFinished.isValid() || at >= lastFinished))) {
        line.last = r.score;
        lastFinished = at;
    }
}

LessonLine summed(const ResultsModel &model, const QList<int> &rows, const QString &lesson)
{
    LessonLine line;
    line.lesson = lesson;
    qint64 sum = 0;
    QDateTime lastFinished;
    for (int row : rows) {
        if (model.record(row).ok)
            add(line, model, row, sum, lastFinished);
    }
    line.average = line.finished > 0 ? double(sum) / line.finished : 0;
    return line;
}

QMap<QString, QList<int>> byLesson(const ResultsModel &model, const QList<int> &rows)
{
    QMap<QString, QList<int>> lessons;
    for (int row : rows)
        lessons[model.lesson(row)].append(row);
    return lessons;
}

} // namespace

LessonLine totals(const ResultsModel &model, const QList<int> &rows)
{
    return summed(model, rows, QStringLiteral("все занятия"));
}

QList<LessonLine> lessonLines(const ResultsModel &model, const QList<int> &rows)
{
    QList<LessonLine> out;
    const QMap<QString, QList<int>> lessons = byLesson(model, rows);
    for (auto it = lessons.begin(); it != lessons.end(); ++it)
        out.append(summed(model, it.value(), it.key()));
    std::sort(out.begin(), out.end(), [](const LessonLine &a, const LessonLine &b) {
        if (a.lesson.isEmpty() != b.lesson.isEmpty())
            return b.lesson.isEmpty();
        return a.lesson.localeAwareCompare(b.lesson) < 0;
    });
    // Summed from the rows again, since a mean of the lessons' averages would be off: one exercise
    // of 10 and three of 6 give 28 / 4 = 7, not 8. Appended after the sort, so that it stays last.
    if (out.size() > 1)
        out.append(totals(model, rows));
    return out;
}

QList<Missed> mostMissed(const ResultsModel &model, const QList<int> &rows, int most)
{
    QList<Missed> out;
    const QMap<QString, QList<int>> lessons = byLesson(model, rows);
    for (auto it = lessons.begin(); it != lessons.end(); ++it) {
        if (it.key().isEmpty())
            continue;
        QList<const answers::Record *> records;
        for (int row : it.value()) {
            if (const answers::Record *r = model.answers(row))
                records.append(r);
        }
        // Figures are made lesson by lesson, as the same task number can be another question in
        // another lesson.
        for (const questionstats::TaskFigures &f : model.taskFigures(records)) {
            if (f.rightFirst < f.asked)
                out.append(Missed{it.key(), f});
        }
    }
    std::stable_sort(out.begin(), out.end(), [](const Missed &a, const Missed &b) {
        // Shares are compared by cross products, without rounding: 1 of 3 against 2 of 5 gives 5 <
        // 6, so 1 of 3 comes first.
        const qint64 left = qint64(a.figures.rightFirst) * b.figures.asked, right = qint64(b.figures.rightFirst) * a.figures.asked;
        if (left != right)
            return left < right;
        return a.figures.wrongChoices > b.figures.wrongChoices;
    });
    if (out.size() > most)
        out.resize(most);
    return out;
}

} // namespace pupils
