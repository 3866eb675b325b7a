// The Results page: "rezultat.txt" as a sortable table filtered by pupil, date range and lesson
// (the lesson from "otvety.jsonl"), the two charts beside it, the page "По вопросам" for one
// lesson, and both files followed while the page is open (change notices, and the files'
// identities polled for shares that send none; a file changed while it was being read is read
// again). What is shown leaves the page through the page's own actions
// (resultspage.json): as CSV, as the class report in PDF or printed, as one pupil's report or every
// pupil's; the line under the table then names the file saved, with a button to its folder.
#pragma once

#include "lessonbase/answerrecord.h"
#include "lessonbase/regional.h"
#include "platform/fileidentity.h"
#include "teacher/results/pupils.h"
#include "teacher/results/questionstats.h"
#include "teacher/results/reports.h"
#include "teacher/results/tables.h"

#include <QChar>
#include <QDateTime>
#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFileSystemWatcher;
class QHBoxLayout;
class QLabel;
class QPrinter;
class QPushButton;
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

    // The page's actions for the window's File menu (resultspage.json lists them): save as CSV
    // (Ctrl+E), save the report as PDF (Ctrl+Shift+P), print it (Ctrl+P), a pupil's report,
    // every pupil's. Each asks where (or to which printer), waits for the answers file to be read, writes and
    // names the file saved under the table; a failure is told in a message.
    void chooseCsv();
    void choosePdf();
    void printReport();
    void choosePupilReport();
    void chooseAllPupilsReport();

    // The source rows the filters let through, in the order shown.
    QList<int> shownSourceRows() const;
    tables::Counts counts() const;
    QList<pupils::Pupil> shownPupils() const;
    // The pupil the page is on: the selected row's, else the one the pupil filter names; none: empty key.
    pupils::Pupil currentPupil() const;
    reports::Input reportInput() const;

    // Exports what is shown; true only once every byte is on the disk. False when the file
    // cannot be written, with the old file as it was and why in `error` (the teacher's words).
    bool exportCsv(const QString &path, QChar separator, QString *error = nullptr) const;
    bool exportPdf(const QString &path, QString *error = nullptr) const;
    // The report of the pupil `key` names (pupils::pupilKey) over the rows shown; false also when none of them is that pupil's.
    bool exportPupilReport(const QString &path, const QString &key, QString *error = nullptr) const;
    bool exportAllPupilsReport(const QString &path, QString *error = nullptr) const;
    // The class report to `printer` as it is set up.
    bool print(QPrinter &printer) const;

    ResultsModel *model() const { return m_model; }
    ResultsFilter *filter() const { return m_filter; }
    QTableView *table() const { return m_table; }
    ResultsCharts *charts() const { return m_charts; }
    QuestionsView *questions() const { return m_questions; }
    QTabWidget *tabs() const { return m_tabs; }
    QComboBox *lessonBox() const { return m_lesson; }
    QLabel *status() const { return m_status; }
    QLabel *savedLabel() const { return m_saved; }
    QPushButton *openFolderButton() const { return m_openFolder; }
    // Under the table: what the results file holds that hides lines from other readers (a Ctrl-Z).
    QLabel *warning() const { return m_warning; }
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
    QList<const answers::Record *> lessonRecords() const;
    QString suggestedPath(const QString &fileName) const;
    void save(const QString &path, const std::function<bool(QString *)> &write);
    void showSaved(const QString &path);
    void openSavedFolder();
    void watch();
    void poll();
    QList<FileIdentity> identities() const;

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
    QLabel *m_saved;
    QPushButton *m_openFolder;
    QString m_savedPath;
    QLabel *m_warning;
    QFileSystemWatcher *m_watcher;
    QTimer *m_poll;
    QTimer *m_again; // a file changed while it was read: read once more
    QString m_baseDir;
    QString m_path;
    QString m_answersPath;
    // The two files as they were just before they were last read, for the poll: whatever
    // changed from then on is read by the next refresh.
    QList<FileIdentity> m_last;
};
