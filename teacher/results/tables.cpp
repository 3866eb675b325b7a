/*
 * Builds the rows, headings and counts with which results leave the program, as typed CSV cells or
 * as report texts. A result row is first made as texts, and the CSV form then swaps a readable
 * score for a number. Question figures are formatted separately for each form, since the CSV and
 * the report differ in precision and in how they show a missing time. Headings and rows are
 * matched by position alone, so a column has to be added or moved in both.
 */
#include "teacher/results/tables.h"

#include "platform/plaintext.h"
#include "platform/plural.h"
#include "teacher/results/resultsmodel.h"

#include <QLocale>

namespace tables {

QStringList resultsHeader()
{
    return {QStringLiteral("Дата"), QStringLiteral("Время"), QStringLiteral("Ученик"), QStringLiteral("Баллы"),
            QStringLiteral("Занятие"), QStringLiteral("Завершено")};
}

QString finishedText(const ResultsModel &model, int row)
{
    if (!model.record(row).ok)
        return {};
    return model.isUnfinished(row) ? QStringLiteral("нет") : QStringLiteral("да");
}

QStringList resultsTexts(const ResultsModel &model, int row)
{
    // The model's own columns come first and the finished mark is appended last, so the model's
    // column order has to agree with resultsHeader() and ResultsColumn.
    QStringList texts;
    for (int c = 0; c < ResultsModel::ColumnCount; ++c)
        texts.append(model.cellText(row, c));
    texts.append(finishedText(model, row));
    return texts;
}

csv::Row resultsCells(const ResultsModel &model, int row)
{
    csv::Row cells;
    const QStringList texts = resultsTexts(model, row);
    for (int c = 0; c < texts.size(); ++c) {
        // An unreadable line has no score to trust as a number, so its cell keeps the model's
        // text.
        if (c == ScoreColumn && model.record(row).ok)
            cells.append(csv::Cell::number(model.record(row).score));
        else
            cells.append(csv::Cell(texts.at(c)));
    }
    return cells;
}

QStringList questionsHeader()
{
    return {QStringLiteral("Задание"),
            QStringLiteral("Ответ"),
            QStringLiteral("Задан, раз"),
            QStringLiteral("Верно с первого раза, %"),
            QStringLiteral("Неверных выборов в среднем"),
            QStringLiteral("Подсказок"),
            QStringLiteral("Время до верного ответа, с"),
            QStringLiteral("Чаще выбирают вместо"),
            QStringLiteral("Без звука, раз")};
}

csv::Row questionCells(const questionstats::TaskFigures &f)
{
    // Same order as questionsHeader(). The share is a fraction, so 0.756 becomes 75.6; a negative
    // median means there is no time and leaves the cell empty, while 12500 ms becomes 12.5.
    return {csv::Cell::number(f.taskNo),
            csv::Cell(plaintext::visible(f.answer)),
            csv::Cell::number(f.asked),
            csv::Cell::number(f.shareRight() * 100, 1),
            csv::Cell::number(f.averageWrong(), 2),
            csv::Cell::number(f.hints),
            f.medianMs < 0 ? csv::Cell() : csv::Cell::number(f.medianMs / 1000.0, 1),
            csv::Cell(plaintext::visible(questionstats::confusedText(f))),
            csv::Cell::number(f.silent)};
}

QStringList questionsShortHeader()
{
    return {QStringLiteral("№"),        QStringLiteral("Ответ"),  QStringLiteral("Задан"),
            QStringLiteral("Сразу, %"), QStringLiteral("Ошибок"), QStringLiteral("Подск."),
            QStringLiteral("Время, с"), QStringLiteral("Чаще выбирают вместо"), QStringLiteral("Без зв.")};
}

QString questionsLegend()
{
    return QStringLiteral("№ — задание; Задан — сколько раз задан; Сразу, % — верно с первого раза; "
                          "Ошибок — неверных выборов в среднем; Подск. — подсказок; "
                          "Время, с — середина времени до верного ответа; Без зв. — сколько раз звук вопроса не звучал.");
}

QStringList questionTexts(const questionstats::TaskFigures &f)
{
    // Replaces two texts by index, so rowTexts() must keep the share at 3 and the time at 6, in
    // the order of questionsShortHeader(). A share of 0.756 is shown as 76, and 12500 ms as "12,5"
    // with the Russian decimal comma.
    QStringList texts = questionstats::rowTexts(f);
    // The report's short names carry the units.
    texts[3] = QString::number(qRound(f.shareRight() * 100));
    texts[6] = f.medianMs < 0 ? QStringLiteral("—") : QLocale(QLocale::Russian).toString(f.medianMs / 1000.0, 'f', 1);
    for (QString &t : texts)
        t = plaintext::visible(t);
    return texts;
}

QString Counts::text() const
{
    QString out = counted(exercises(), QStringLiteral("упражнение"), QStringLiteral("упражнения"), QStringLiteral("упражнений"));
    out += QStringLiteral(": %1 завершено").arg(finished);
    out += QStringLiteral(", %1 не завершено").arg(unfinished);
    // Unreadable lines stay outside the leading total and are mentioned only when there are some.
    if (unreadable > 0)
        out += QStringLiteral("; ")
               + counted(unreadable, QStringLiteral("строка не разобрана"), QStringLiteral("строки не разобраны"),
                         QStringLiteral("строк не разобрано"));
    return out;
}

Counts count(const ResultsModel &model, const QList<int> &rows)
{
    Counts c;
    for (int row : rows) {
        // Readability is tested before isUnfinished(), as in finishedText(), so the counts agree
        // with the "Завершено" column and each given row adds to exactly one of them.
        if (!model.record(row).ok)
            ++c.unreadable;
        else if (model.isUnfinished(row))
            ++c.unfinished;
        else
            ++c.finished;
    }
    return c;
}

} // namespace tables
