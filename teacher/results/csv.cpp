/*
 * Builds CSV bytes in memory: each cell passes through field, rowsText joins the cells into rows
 * with the header first, and table or nextTable sets what comes before them.
 */
#include "teacher/results/csv.h"

namespace csv {

QByteArray field(const QString &text, QChar separator)
{
    const bool quote = text.contains(separator) || text.contains(QLatin1Char('"')) || text.contains(QLatin1Char('\r'))
                       || text.contains(QLatin1Char('\n'));
    if (!quote)
        return text.toUtf8();
    QString doubled = text;
    // With ';' as separator, a;"b" becomes "a;""b""" once the outer quotes are added.
    doubled.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return '"' + doubled.toUtf8() + '"';
}

namespace {

QByteArray rowsText(const QStringList &header, const QList<QStringList> &rows, QChar separator)
{
    QByteArray out;
    auto addRow = [&out, separator](const QStringList &row) {
        for (qsizetype i = 0; i < row.size(); ++i) {
            if (i > 0)
                out += QString(separator).toUtf8();
            out += field(row.at(i), separator);
        }
        out += "\r\n";
    };
    addRow(header);
    for (const QStringList &row : rows)
        addRow(row);
    return out;
}

} // namespace

QByteArray table(const QStringList &header, const QList<QStringList> &rows, QChar separator)
{
    return "\xEF\xBB\xBF" + rowsText(header, rows, separator);
}

QByteArray nextTable(const QStringList &header, const QList<QStringList> &rows, QChar separator)
{
    // The table before already ended its last row with CR LF, so this one makes the empty line.
    return "\r\n" + rowsText(header, rows, separator);
}

} // namespace csv
