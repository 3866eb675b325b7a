/*
 * Turns cells into CSV bytes. A table's header names become text cells, so header and rows take
 * one path: each cell goes through field, which sends figures to numberText and the rest to
 * textField, and rowText joins the results. The caller's separator is passed all the way down,
 * because it decides both the quoting and the decimal mark.
 */
#include "teacher/results/csv.h"

#include <QLocale>

#include <cmath>

namespace csv {

Cell Cell::number(double value, int decimals)
{
    Cell c;
    c.m_number = value;
    c.m_decimals = decimals;
    return c;
}

QString neutralised(const QString &text)
{
    if (text.isEmpty())
        return text;
    switch (text.at(0).unicode()) {
    case '=':
    case '+':
    case '-':
    case '@':
    case '\t':
    case '\r':
        return QLatin1Char('\'') + text;
    default:
        return text;
    }
}

// The result never equals the separator, so numberText can leave figures unquoted.
QChar decimalPoint(QChar separator)
{
    return separator == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
}

namespace {

QByteArray numberText(const Cell &cell, QChar separator)
{
    double value = cell.value();
    // NaN and infinity become an empty field.
    if (!std::isfinite(value))
        return {};
    // "-0" would read as a number too, but a teacher reads it as a fault.
    if (value == 0 || std::abs(value) < 0.5 * std::pow(10.0, -cell.decimals()))
        value = 0;
    // The C locale writes a point whatever the system's settings, so the replacement below has one
    // known mark to look for.
    QString text = QLocale::c().toString(value, 'f', cell.decimals());
    text.replace(QLatin1Char('.'), decimalPoint(separator));
    return text.toLatin1();
}

QByteArray textField(const QString &raw, QChar separator)
{
    // The apostrophe is added before quoting, so it lands inside the quotes: with the separator ;
    // the text =1;2 becomes "'=1;2".
    const QString text = neutralised(raw);
    const bool quote = text.contains(separator) || text.contains(QLatin1Char('"')) || text.contains(QLatin1Char('\r'))
                       || text.contains(QLatin1Char('\n'));
    if (!quote)
        return text.toUtf8();
    QString doubled = text;
    doubled.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return '"' + doubled.toUtf8() + '"';
}

QByteArray rowText(const Row &row, QChar separator)
{
    QByteArray out;
    for (qsizetype i = 0; i < row.size(); ++i) {
        if (i > 0)
            out += QString(separator).toUtf8();
        out += field(row.at(i), separator);
    }
    return out + "\r\n";
}

QByteArray rowsText(const QStringList &header, const QList<Row> &rows, QChar separator)
{
    Row names;
    for (const QString &name : header)
        names.append(Cell(name));
    QByteArray out = rowText(names, separator);
    for (const Row &row : rows)
        out += rowText(row, separator);
    return out;
}

} // namespace

QByteArray field(const Cell &cell, QChar separator)
{
    return cell.isNumber() ? numberText(cell, separator) : textField(cell.text(), separator);
}

QByteArray table(const QStringList &header, const QList<Row> &rows, QChar separator)
{
    return "\xEF\xBB\xBF" + rowsText(header, rows, separator);
}

QByteArray nextTable(const QStringList &header, const QList<Row> &rows, QChar separator)
{
    // Rows already end with CR LF, so one more pair after an earlier table makes the empty line.
    return "\r\n" + rowsText(header, rows, separator);
}

} // namespace csv
