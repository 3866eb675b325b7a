// The results file as a table (date, time, pupil, score), following the file as it grows, and
// the filter the results view puts over it (pupil, date range) with its sort order.
#pragma once

#include "teacher/results/resultslog.h"

#include <QAbstractTableModel>
#include <QDate>
#include <QSortFilterProxyModel>

class ResultsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { DateColumn, TimeColumn, PupilColumn, ScoreColumn, ColumnCount };

    explicit ResultsModel(QObject *parent = nullptr);

    // Starts over on another results file (empty: none) and reads it.
    void setFile(const QString &path, const regional::RegionalSettings &settings);
    // Reads what is new in the file; true when the table changed.
    bool refresh();

    const results::ResultRecord &record(int row) const { return m_log.records().at(row); }
    int brokenCount() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The text a cell shows; a line that cannot be read shows its number and its text.
    QString cellText(int row, int column) const;

private:
    ResultsLog m_log{QString()};
};

class ResultsFilter : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit ResultsFilter(ResultsModel *source, QObject *parent = nullptr);

    // Lines whose pupil holds `text` (letter case not mattering); empty: every pupil.
    void setPupil(const QString &text);
    // Lines dated from `from` to `to`, both included; an invalid date leaves that side open.
    // Lines whose date cannot be read stay in.
    void setDateRange(const QDate &from, const QDate &to);

    const results::ResultRecord &record(int proxyRow) const;
    ResultsModel *results() const { return m_source; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    ResultsModel *m_source;
    QString m_pupil;
    QDate m_from, m_to;
};
