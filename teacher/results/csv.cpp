#include "teacher/results/csv.h"

namespace csv {

QByteArray field(const QString &text, QChar separator)
{
    const bool quote = text.contains(separator) || text.contains(QLatin1Char('"')) || text.contains(QLatin1Char('\r'))
                       || text.contains(QLatin1Char('\n'));
    if (!quote)
        return text.toUtf8();
    QString doubled = text;
    doubled.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return '"' + doubled.toUtf8() + '"';
}

QByteArray table(const QStringList &header, const QList<QStringList> &rows, QChar separator)
{
    QByteArray out("\xEF\xBB\xBF");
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

} // namespace csv
