// The Results page: "rezultat.txt" as a sortable table filtered by pupil and date range, the two
// charts beside it, export of what is shown to CSV and PDF, and the file followed while it is
// open (change notices, and its size polled for shares that send none).
#pragma once

#include "lessonbase/regional.h"

#include <QChar>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFileSystemWatcher;
class QHBoxLayout;
class QLabel;
class QTableView;
class QTimer;
class ResultsCharts;
class ResultsFilter;
class ResultsModel;

class ResultsView : public QWidget
{
    Q_OBJECT
public:
    explicit ResultsView(QWidget *parent = nullptr);

    // How often the file's size is looked at, besides the change notices.
    static constexpr int pollMs = 2000;

    void setBase(const QString &baseDir, const regional::RegionalSettings &settings);
    // Reads what is new in the file now.
    void refresh();

    void setPupilFilter(const QString &text);
    void setDateFilter(const QDate &from, const QDate &to);

    // The rows shown, as shown, in their order (header first for the column names).
    QStringList header() const;
    QList<QStringList> shownRows() const;

    // Exports what is shown; false (with nothing half-written left) when the file cannot be written.
    bool exportCsv(const QString &path, QChar separator) const;
    bool exportPdf(const QString &path) const;

    ResultsModel *model() const { return m_model; }
    ResultsFilter *filter() const { return m_filter; }
    QTableView *table() const { return m_table; }
    ResultsCharts *charts() const { return m_charts; }
    QLabel *status() const { return m_status; }
    QString resultsPath() const { return m_path; }

signals:
    void contentChanged(); // rows came or went

private:
    QHBoxLayout *filterBar();
    void setUpTable();
    void applyFilter();
    void updateAfterChange();
    void updatePupilChart();
    void updateNames();
    void watch();
    void poll();

    ResultsModel *m_model;
    ResultsFilter *m_filter;
    QTableView *m_table;
    ResultsCharts *m_charts;
    QComboBox *m_pupil;
    QCheckBox *m_fromOn;
    QCheckBox *m_toOn;
    QDateEdit *m_from;
    QDateEdit *m_to;
    QLabel *m_status;
    QFileSystemWatcher *m_watcher;
    QTimer *m_poll;
    QString m_baseDir;
    QString m_path;
    qint64 m_lastSize = -1;
    QDateTime m_lastModified;
};
