// The results file as a table (date, time, pupil, score, and the lesson its answers record names),
// following both files as they grow, with the exercises left unfinished as rows after the lines
// (a large answers file is read behind the table: the rows show at once, their lessons once it is
// read); and the filter the results view puts over it (pupil, date range, lesson, unfinished rows shown
// or not) with its sort order. A row shows the pupil's name as typed when its record has it (a
// name in another alphabet reaches the results file with "?" for its letters), and the rows of
// one pupil (pupils::pupilKey) are one pupil in the filter. Everything a row shows from the files
// is shown as plaintext::visible shows it.
#pragma once

#include "teacher/results/answersjoin.h"
#include "teacher/results/answerslog.h"
#include "teacher/results/lessongrids.h"
#include "teacher/results/pupilkey.h"
#include "teacher/results/questionstats.h"
#include "teacher/results/resultslog.h"

#include <QAbstractTableModel>
#include <QDate>
#include <QFutureWatcher>
#include <QSortFilterProxyModel>

class ResultsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { DateColumn, TimeColumn, PupilColumn, ScoreColumn, LessonColumn, ColumnCount };

    // An answers file from this size on is read behind the table (a year of a school's answers
    // takes seconds); a smaller one at once.
    static constexpr qint64 readBehindFrom = 1 << 20;

    explicit ResultsModel(QObject *parent = nullptr);
    ~ResultsModel() override;

    // Starts over on another results file (empty: none) and its answers file, and reads them.
    void setFile(const QString &path, const regional::RegionalSettings &settings, const QString &answersPath = {});
    // Reads what is new in both files; true when the table changed. While the answers file is
    // read behind the table, only the results file; an answers file that has readBehindFrom
    // bytes or more to read (replaced by a larger one, say) is read behind the table too.
    bool refresh();
    // Whether the answers file is being read behind the table.
    bool readingAnswers() const { return m_readingBehind; }
    int answersPercent() const { return m_reading.progressValue(); }
    // Waits for that reading and shows its records (at once when none is going on).
    void finishReading();

    // Rows below lineCount() are the results file's lines; the rest are unfinished exercises.
    // A line whose record has the name as typed (its "typed", or the name of an older record
    // that differs from the line's) has that name here.
    const results::ResultRecord &record(int row) const;
    int lineCount() const { return m_lines; }
    bool isUnfinished(int row) const { return row >= m_lines; }
    // The answers record of a row; nullptr when the line has none.
    const answers::Record *answers(int row) const;
    // The lesson a row's record names; empty when none.
    QString lesson(int row) const;
    // Every lesson the answers file names, in alphabetical order.
    QStringList lessons() const;
    int brokenCount() const;
    int skippedAnswers() const { return m_answers.skipped(); }

    // The results file's first line that holds a Ctrl-Z (ResultsLog::ctrlZLine), 0 for none, and
    // the warning the page shows under the table for it (empty for none).
    int ctrlZLine() const { return m_log.ctrlZLine(); }
    QString ctrlZWarning() const;

    // The pupil of a row (pupils::pupilKey of its name; empty for a line that cannot be read).
    QString pupilKey(int row) const;
    // The pupils of the rows, each under the spelling its rows use most.
    const pupils::Spellings &spellings() const;
    // The spelling the pupil of `name` is shown under; `name` itself when no row has it.
    QString shownPupil(const QString &name) const;

    // The figures per question over `records` (the exercises of one lesson), a wrong cell named
    // by its text in the lesson's folder (read once per refresh).
    QList<questionstats::TaskFigures> taskFigures(const QList<const answers::Record *> &records) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The text a cell shows; a line that cannot be read shows its number and its text.
    QString cellText(int row, int column) const;

signals:
    // How far the answers file read behind the table is, 0 to 100.
    void answersProgress(int percent);
    // Its records are joined to the rows.
    void answersRead();

private:
    // An answers file read behind the table, and what its reading kept of the records before.
    struct Read
    {
        AnswersLog log;
        AnswersLog::Update update;
    };

    void startReading(AnswersLog log);
    void stopReading();
    void takeRead();
    void rejoin(bool reset);
    bool onlyAppended(const ResultsLog::Update &lines, const AnswersLog::Update &records) const;
    QString keyOf(const results::ResultRecord &line);

    ResultsLog m_log{QString()};
    AnswersLog m_answers;
    QFutureWatcher<Read> m_reading;
    bool m_readingBehind = false; // until its records are taken or it is given up
    regional::RegionalSettings m_settings;
    answersjoin::Joiner m_join;
    QList<results::ResultRecord> m_unfinishedLines; // the joiner's unfinished exercises as lines
    // The rows shown: changed only between the model's begin and end notices.
    int m_lines = 0;
    int m_unfinishedRows = 0;
    int m_recordCount = 0; // records joined
    // The lines whose record has the name as typed, with that name.
    QHash<int, results::ResultRecord> m_typedLines;
    QList<QString> m_lineKeys, m_unfinishedKeys; // per row, its pupil's key
    QHash<QString, QString> m_keyOf;             // name -> key, each name keyed once
    mutable pupils::Spellings m_spellings;
    mutable bool m_spellingsDirty = true;
    mutable lessongrids::Grids m_grids;
};

class ResultsFilter : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit ResultsFilter(ResultsModel *source, QObject *parent = nullptr);

    struct Criteria
    {
        // The lines of the pupil `pupil` names (any spelling: pupils::pupilKey), and those whose
        // pupil holds `pupil` (letter case not mattering; a line that cannot be read: whose text
        // holds it); empty: every pupil.
        QString pupil;
        // Lines dated from `from` to `to`, both included; an invalid date leaves that side open.
        // Lines whose date cannot be read stay in.
        QDate from, to;
        // Rows of the lesson so named (empty: all, also rows of no known lesson).
        QString lesson;
        bool showUnfinished = false;

        bool operator==(const Criteria &) const = default;
    };

    // All criteria at once: the rows are filtered once.
    void setCriteria(Criteria criteria);
    const Criteria &criteria() const { return m_criteria; }
    void setPupil(const QString &text);
    void setDateRange(const QDate &from, const QDate &to);
    void setLesson(const QString &lesson);
    void setShowUnfinished(bool show);
    const QString &lesson() const { return m_criteria.lesson; }

    const results::ResultRecord &record(int proxyRow) const;
    ResultsModel *results() const { return m_source; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    ResultsModel *m_source;
    Criteria m_criteria;
    QString m_pupilKey;
};
