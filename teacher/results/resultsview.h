// The Results page: "rezultat.txt" as a sortable table filtered by pupil, date range and lesson
// (the lesson from "otvety.jsonl"), the two charts beside it, the page "По вопросам" for one
// lesson, export of what is shown to CSV and PDF, and both files followed while the page is open
// (change notices, and their sizes polled for shares that send none).
#pragma once

#include "lessonbase/answerrecord.h"
#include "lessonbase/regional.h"
#include "teacher/results/pdfreport.h"
#include "teacher/results/questionstats.h"

#include <QChar>
#include <QDateTime>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFileSystemWatcher;
class QHBoxLayout;
class QLabel;
class QTabWidget;
class QTableView;
class QTimer;
class QuestionsView;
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
    // Empty: every lesson.
    void setLessonFilter(const QString &lesson);
    void setShowUnfinished(bool show);

    // The figures per question of the chosen lesson over the rows shown (none: no lesson chosen).
    QList<questionstats::TaskFigures> questionFigures() const;

    // The rows shown, as shown, in their order (header first for the column names).
    QStringList header() const;
    QList<QStringList> shownRows() const;

    // Exports what is shown; true only once every byte is on the disk. False when the file
    // cannot be written, with the old file as it was and why in `error` (the teacher's words).
    bool exportCsv(const QString &path, QChar separator, QString *error = nullptr) const;
    bool exportPdf(const QString &path, QString *error = nullptr) const;

    ResultsModel *model() const { return m_model; }
    ResultsFilter *filter() const { return m_filter; }
    QTableView *table() const { return m_table; }
    ResultsCharts *charts() const { return m_charts; }
    QuestionsView *questions() const { return m_questions; }
    QTabWidget *tabs() const { return m_tabs; }
    QComboBox *lessonBox() const { return m_lesson; }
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
    void updateQuestions();
    void updateNames();
    void updateLessons();
    void updateStatus();
    QList<int> shownSourceRows() const;
    QList<const answers::Record *> lessonRecords() const;
    QList<ReportTable> reportTables() const;
    void watch();
    void poll();

    ResultsModel *m_model;
    ResultsFilter *m_filter;
    QTableView *m_table;
    ResultsCharts *m_charts;
    QuestionsView *m_questions;
    QTabWidget *m_tabs;
    QComboBox *m_pupil;
    QComboBox *m_lesson;
    QCheckBox *m_unfinished;
    QCheckBox *m_fromOn;
    QCheckBox *m_toOn;
    QDateEdit *m_from;
    QDateEdit *m_to;
    QLabel *m_status;
    QFileSystemWatcher *m_watcher;
    QTimer *m_poll;
    QString m_baseDir;
    QString m_path;
    QString m_answersPath;
    // The two files' sizes and times when last looked at, for the poll.
    QList<qint64> m_lastSize;
    QList<QDateTime> m_lastModified;
};
