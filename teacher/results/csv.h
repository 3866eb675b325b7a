// A table as a CSV file that spreadsheets open: UTF-8 with a byte-order mark, fields quoted where
// they must be (separator, quote, line end), quotes doubled, lines ended by CR LF.
#pragma once

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QStringList>

namespace csv {

QByteArray field(const QString &text, QChar separator);
QByteArray table(const QStringList &header, const QList<QStringList> &rows, QChar separator);
// A further table in the same file: an empty line, then its header and rows (no byte-order mark).
QByteArray nextTable(const QStringList &header, const QList<QStringList> &rows, QChar separator);

} // namespace csv
