// A table as a CSV file that spreadsheets open: UTF-8 with a byte-order mark, fields quoted where
// they must be (separator, quote, line end), quotes doubled, lines ended by CR LF. A figure is a
// plain number written as the spreadsheet reads one: with the separator ";" (a spreadsheet with
// Russian settings) with a decimal comma, with "," (English settings) with a decimal point. A text
// that a spreadsheet would take for a formula (it begins with "=", "+", "-", "@", a tab or a
// carriage return) gets a leading "'" and stays a text; a negative figure stays a number.
#pragma once

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace csv {

class Cell
{
public:
    Cell() = default; // empty
    Cell(const QString &text) : m_text(text) {}
    static Cell number(double value, int decimals = 0);

    bool isNumber() const { return m_number.has_value(); }
    const QString &text() const { return m_text; }
    double value() const { return m_number.value_or(0); }
    int decimals() const { return m_decimals; }

private:
    QString m_text;
    std::optional<double> m_number;
    int m_decimals = 0;
};

using Row = QList<Cell>;

// A text with a leading "'" where a spreadsheet would read it as a formula.
QString neutralised(const QString &text);
// The decimal separator a number gets beside `separator`.
QChar decimalPoint(QChar separator);

QByteArray field(const Cell &cell, QChar separator);
QByteArray table(const QStringList &header, const QList<Row> &rows, QChar separator);
// A further table in the same file: an empty line, then its header and rows (no byte-order mark).
QByteArray nextTable(const QStringList &header, const QList<Row> &rows, QChar separator);

} // namespace csv
