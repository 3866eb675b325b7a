// The printed report of the results view: a title, the charts, then each table page by page,
// each under its caption and, where it has one, its own chart.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QPainter;
class QRectF;
class ResultsCharts;

struct ReportTable
{
    QString caption;             // above the table; empty: none
    QStringList header;
    QList<QStringList> rows;
    QList<qreal> shares;         // each column's share of the page width
    QList<int> rightAligned;     // the columns of figures
    std::function<void(QPainter &, const QRectF &)> chart; // drawn above the table, when set
};

// Writes the report to `path`; true only once every byte is on the disk. False when the file
// cannot be written, with the old file as it was and why in `error`.
bool writePdfReport(const QString &path, const QString &title, const QString &subtitle, const QList<ReportTable> &tables,
                    const ResultsCharts &charts, QString *error = nullptr);
