// The printed report of the results view: a title, the charts, then the table page by page.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class ResultsCharts;

// Writes the report to `path`; false when the file cannot be written.
bool writePdfReport(const QString &path, const QString &title, const QString &subtitle, const QStringList &header,
                    const QList<QStringList> &rows, const ResultsCharts &charts);
