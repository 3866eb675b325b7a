/*
 * Turns rows of the results model into report documents: one for the class, one for a pupil, and
 * one with all pupils in turn. The functions ending in Table build a report::Table from row
 * numbers, those starting with add append a whole section, and the three public builders put the
 * sections in order. Row numbers are looked up in input.model throughout, so they must belong to
 * the model as it stands. Nothing is drawn here: charts are added as functions that run when the
 * document is painted, and so they hold copies of their data.
 */
#include "teacher/results/reports.h"

#include "platform/plaintext.h"
#include "platform/plural.h"
#include "teacher/results/charts.h"
#include "teacher/results/resultsmodel.h"
#include "teacher/results/summary.h"
#include "teacher/results/tables.h"

#include <QChart>
#include <QLocale>

namespace reports {

namespace {

// One decimal with the Russian decimal comma: 7.5 becomes "7,5".
QString score(double value)
{
    return QLocale(QLocale::Russian).toString(value, 'f', 1);
}

QString day(const QDateTime &at)
{
    return at.isValid() ? at.toString(QStringLiteral("dd.MM.yyyy")) : QStringLiteral("—");
}

QString lessonName(const QString &lesson)
{
    return lesson.isEmpty() ? QStringLiteral("—") : plaintext::visible(lesson);
}

// The exercises, the unfinished ones grey; `withPupil` false leaves out the pupil's column.
report::Table exercisesTable(const Input &input, const QList<int> &rows, bool withPupil)
{
    report::Table t;
    const QStringList header = tables::resultsHeader();
    // The same list picks the titles and the cells, so the two stay in step. The shares below are
    // written out by position, one per column in this order: six with the pupil, five without.
    QList<int> columns{tables::DateColumn, tables::TimeColumn};
    if (withPupil)
        columns.append(tables::PupilColumn);
    columns << tables::ScoreColumn << tables::LessonColumn << tables::FinishedColumn;
    for (int c : columns)
        t.header.append(header.at(c));
    for (int row : rows) {
        const QStringList texts = tables::resultsTexts(*input.model, row);
        QStringList cells;
        for (int c : columns)
            cells.append(texts.at(c));
        // Noted before the row is appended, while the size of t.rows is still the index the row is
        // about to get.
        if (input.model->isUnfinished(row))
            t.greyed.append(int(t.rows.size()));
        t.rows.append(cells);
    }
    // The extra room goes to the pupil and the lesson.
    t.shares = withPupil ? QList<qreal>{0.05, 0.05, 0.45, 0, 0.4, 0.05} : QList<qreal>{0.05, 0.05, 0, 0.85, 0.05};
    // The score's place depends on the pupil's column: index 3 with it, 2 without.
    t.rightAligned = {int(columns.indexOf(tables::ScoreColumn))};
    if (!t.greyed.isEmpty())
        t.legend = QStringLiteral("Серым — упражнения, брошенные до конца (Завершено: нет): их баллы набраны к тому моменту.");
    return t;
}

// The scores cover finished exercises, so a pupil with three unfinished ones and no finished shows
// 0, 3 and then dashes, not zeros that would read as real scores.
report::Table pupilsTable(const Input &input, const QList<pupils::Pupil> &all)
{
    report::Table t;
    t.header = {QStringLiteral("Ученик"),  QStringLiteral("Заверш."), QStringLiteral("Не заверш."),
                QStringLiteral("Средний"), QStringLiteral("Лучший"),  QStringLiteral("Последний")};
    // The columns of figures have share 0 and keep the width they need; all the spare width goes
    // to the name.
    t.shares = {1, 0, 0, 0, 0, 0};
    t.rightAligned = {1, 2, 3, 4, 5};
    for (const pupils::Pupil &p : all) {
        const pupils::LessonLine line = pupils::totals(*input.model, p.rows);
        const bool any = line.finished > 0;
        t.rows.append({plaintext::visible(p.name), QString::number(line.finished), QString::number(line.unfinished),
                       any ? score(line.average) : QStringLiteral("—"), any ? QString::number(line.best) : QStringLiteral("—"),
                       any ? QString::number(line.last) : QStringLiteral("—")});
    }
    t.legend = QStringLiteral("Заверш. — завершённых упражнений; Не заверш. — брошенных до конца; "
                              "Средний, Лучший, Последний — баллы завершённых упражнений.");
    return t;
}

// `last` is a score and gets a dash when nothing was finished, whereas `first` and `latest` are
// dates and are shown in either case.
report::Table lessonsTable(const Input &input, const QList<int> &rows)
{
    report::Table t;
    t.header = {QStringLiteral("Занятие"), QStringLiteral("Заверш."),   QStringLiteral("Не заверш."), QStringLiteral("Средний"),
                QStringLiteral("Лучший"),  QStringLiteral("Последний"), QStringLiteral("Первое"),     QStringLiteral("Последнее")};
    // The two date columns are not right-aligned, so they count as text columns and need a share
    // of their own.
    t.shares = {0.8, 0, 0, 0, 0, 0, 0.1, 0.1};
    t.rightAligned = {1, 2, 3, 4, 5};
    for (const pupils::LessonLine &line : pupils::lessonLines(*input.model, rows)) {
        const bool any = line.finished > 0;
        t.rows.append({lessonName(line.lesson), QString::number(line.finished), QString::number(line.unfinished),
                       any ? score(line.average) : QStringLiteral("—"), any ? QString::number(line.best) : QStringLiteral("—"),
                       any ? QString::number(line.last) : QStringLiteral("—"), day(line.first), day(line.latest)});
    }
    t.legend = QStringLiteral("Средний, Лучший, Последний — баллы завершённых упражнений; "
                              "Первое, Последнее — даты первого и последнего упражнения.");
    return t;
}

// Each line names its lesson, as a pupil's missed questions may come from several and task numbers
// alone would not tell them apart. The share is rounded to a whole percent: right at once 2 times
// out of 3 gives 67.
report::Table missedTable(const QList<pupils::Missed> &missed)
{
    report::Table t;
    t.header = {QStringLiteral("Занятие"), QStringLiteral("№"),        QStringLiteral("Ответ"),
                QStringLiteral("Задан"),   QStringLiteral("Сразу, %"), QStringLiteral("Чаще выбирает вместо")};
    t.shares = {0.3, 0, 0.3, 0, 0, 0.4};
    t.rightAligned = {1, 3, 4};
    for (const pupils::Missed &m : missed) {
        t.rows.append({lessonName(m.lesson), QString::number(m.figures.taskNo), plaintext::visible(m.figures.answer),
                       QString::number(m.figures.asked), QString::number(qRound(m.figures.shareRight() * 100)),
                       plaintext::visible(questionstats::confusedText(m.figures))});
    }
    t.legend = QStringLiteral("№ — задание; Задан — сколько раз задан; Сразу, % — верно с первого раза.");
    return t;
}

// Keeps the order of `rows`; a record that is not ok is left out as well as an unfinished one.
QList<int> finishedRows(const ResultsModel &model, const QList<int> &rows)
{
    QList<int> out;
    for (int row : rows) {
        if (model.record(row).ok && !model.isUnfinished(row))
            out.append(row);
    }
    return out;
}

// Adds nothing when no exercise was finished. The pointers into the model serve just to work out
// the bands; the chart's function keeps the bands and the count by value, so it does not depend on
// the model later.
void addBands(report::Document &doc, const Input &input)
{
    QList<const results::ResultRecord *> finished;
    for (int row : finishedRows(*input.model, input.rows))
        finished.append(&input.model->record(row));
    if (finished.isEmpty())
        return;
    const QList<summary::Band> bands = summary::scoreBands(finished);
    const int count = int(finished.size());
    doc.chart(
        [bands, count] {
            auto chart = charts::paperChart();
            charts::fillBands(chart.get(), bands, count);
            return chart;
        },
        0.42);
}

void addQuestions(report::Document &doc, const Input &input)
{
    // Figures are gathered by task number, which means something within one lesson only, so
    // without a chosen lesson there is no section.
    if (input.lesson.isEmpty())
        return;
    QList<const answers::Record *> records;
    for (int row : input.rows) {
        // Rows without recorded answers are passed over, so the number in the sentence below can
        // be smaller than the number of rows shown: of 12 exercises with answers for 9 it says 9.
        if (const answers::Record *r = input.model->answers(row))
            records.append(r);
    }
    const QList<questionstats::TaskFigures> figures = input.model->taskFigures(records);
    doc.heading(QStringLiteral("По вопросам: занятие «%1»").arg(plaintext::visible(input.lesson)));
    // The forms are genitive, as they follow "Ответы": 1 упражнения, 2 упражнений, 5 упражнений.
    doc.text(QStringLiteral("Ответы %1, вопросов %2; самые трудные первыми.")
                 .arg(counted(int(records.size()), QStringLiteral("упражнения"), QStringLiteral("упражнений"), QStringLiteral("упражнений")))
                 .arg(figures.size()));
    if (figures.isEmpty())
        return;
    doc.chart(
        [figures] {
            auto chart = charts::paperChart();
            charts::fillQuestions(chart.get(), figures);
            return chart;
        },
        0.36);
    report::Table t;
    t.header = tables::questionsShortHeader();
    for (const questionstats::TaskFigures &f : figures)
        t.rows.append(tables::questionTexts(f));
    // One share for each of the nine columns of tables::questionsShortHeader(). Columns 1 and 7
    // hold text and divide the spare width; the others are the right-aligned figures listed next.
    t.shares = {0, 0.45, 0, 0, 0, 0, 0, 0.55, 0};
    t.rightAligned = {0, 2, 3, 4, 5, 6, 8};
    t.legend = tables::questionsLegend();
    doc.table(t);
}

// Appends all sections about one pupil, taking the rows from pupil.rows and not from input.rows.
// With `own` the name is a title, otherwise a heading within a larger report.
void addPupil(report::Document &doc, const Input &input, const pupils::Pupil &pupil, bool own)
{
    const QString name = plaintext::visible(pupil.name);
    if (own)
        doc.title1(QStringLiteral("Ученик: %1").arg(name));
    else
        doc.heading(QStringLiteral("Ученик: %1").arg(name));
    if (pupil.spellings.size() > 1) {
        QStringList others;
        for (const QString &s : pupil.spellings) {
            // The name already stands in the title, so the note lists just the other spellings.
            if (s != pupil.name)
                others.append(QStringLiteral("«%1»").arg(plaintext::visible(s)));
        }
        doc.note(QStringLiteral("В файле также записан как %1.").arg(others.join(QStringLiteral(", "))));
    }
    const pupils::LessonLine all = pupils::totals(*input.model, pupil.rows);
    doc.text(QStringLiteral("Упражнения с %1 по %2: %3.")
                 .arg(day(all.first), day(all.latest), tables::count(*input.model, pupil.rows).text()));

    // The scores of the finished exercises over time, a line per lesson.
    QList<results::ResultRecord> records;
    QStringList lessons;
    for (int row : finishedRows(*input.model, pupil.rows)) {
        // A copy, because the name is changed next and the model's record must keep the spelling
        // of the file.
        results::ResultRecord r = input.model->record(row);
        r.name = pupil.name; // every spelling as one pupil
        records.append(r);
        // Goes in step with `records`: the lesson at an index belongs to the record at the same
        // index, so both are appended together.
        lessons.append(input.model->lesson(row));
    }
    if (!records.isEmpty()) {
        // The addresses are taken once the list is complete: an append may move the records and
        // leave earlier pointers dangling. `records` must stay unchanged until the scores are
        // worked out.
        QList<const results::ResultRecord *> pointers;
        for (const results::ResultRecord &r : records)
            pointers.append(&r);
        const QList<summary::LessonScores> scores = summary::pupilScoresByLesson(pointers, lessons, pupil.name);
        // A copy of the name for the chart's function, which may run when `pupil` no longer
        // exists.
        const QString chartName = pupil.name;
        doc.chart(
            [scores, chartName] {
                auto chart = charts::paperChart();
                charts::fillPupil(chart.get(), chartName, scores);
                return chart;
            },
            0.42);
    }
    doc.table(lessonsTable(input, pupil.rows));

    doc.heading(QStringLiteral("Вопросы, в которых чаще ошибается"));
    const QList<pupils::Missed> missed = pupils::mostMissed(*input.model, pupil.rows, 10);
    if (missed.isEmpty())
        doc.text(QStringLiteral("Ошибок в записанных ответах нет (или ответы этих упражнений не записаны)."));
    else
        doc.table(missedTable(missed));

    doc.heading(QStringLiteral("Упражнения"));
    // The pupil's column is left out, as the whole section is about one pupil.
    doc.table(exercisesTable(input, pupil.rows, false));
}

QString countsLine(const Input &input)
{
    return QStringLiteral("Показано %1.").arg(tables::count(*input.model, input.rows).text());
}

} // namespace

QString filtersLine(const QStringList &filters)
{
    return QStringLiteral("Отбор: %1.").arg(filters.isEmpty() ? QStringLiteral("нет, все строки") : filters.join(QStringLiteral(", ")));
}

// Goes from the whole to the details: the filters and counts, the score bands, the pupils, the
// exercises and last the questions. The bands need a finished exercise, the pupils' table at least
// one pupil and the questions a chosen lesson; the exercises table is added in any case.
report::Document classReport(const Input &input)
{
    report::Document doc;
    doc.title = QStringLiteral("Результаты учеников");
    doc.title1(doc.title);
    doc.note(QStringLiteral("Файл: %1").arg(input.file));
    doc.text(filtersLine(input.filters));
    doc.text(countsLine(input));
    addBands(doc, input);
    const QList<pupils::Pupil> all = pupils::group(*input.model, input.rows);
    if (!all.isEmpty()) {
        doc.heading(QStringLiteral("Ученики: %1").arg(all.size()));
        doc.table(pupilsTable(input, all));
    }
    doc.heading(QStringLiteral("Упражнения"));
    doc.table(exercisesTable(input, input.rows, true));
    addQuestions(doc, input);
    return doc;
}

// `pupil` carries its own row numbers, so it must have been grouped from the same model as
// input.model, with no change to the rows since.
report::Document pupilReport(const Input &input, const pupils::Pupil &pupil)
{
    report::Document doc;
    doc.title = QStringLiteral("Отчёт по ученику: %1").arg(plaintext::visible(pupil.name));
    addPupil(doc, input, pupil, true);
    doc.note(filtersLine(input.filters));
    return doc;
}

report::Document allPupilsReport(const Input &input)
{
    report::Document doc;
    doc.title = QStringLiteral("Отчёты по ученикам");
    const QList<pupils::Pupil> all = pupils::group(*input.model, input.rows);
    doc.title1(doc.title);
    doc.text(filtersLine(input.filters));
    doc.text(QStringLiteral("%1; %2.")
                 .arg(counted(int(all.size()), QStringLiteral("ученик"), QStringLiteral("ученика"), QStringLiteral("учеников")),
                      tables::count(*input.model, input.rows).text()));
    doc.table(pupilsTable(input, all));
    for (const pupils::Pupil &p : all) {
        // The break comes before each pupil, so the summary keeps the front to itself, each pupil
        // starts on a new page and no empty page follows the last one.
        doc.pageBreak();
        addPupil(doc, input, p, true);
    }
    return doc;
}

} // namespace reports
