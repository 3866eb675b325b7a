#include "teacher/results/resultsmodel.h"

#include "platform/displaytext.h"
#include "platform/files.h"
#include "platform/plaintext.h"

#include <QBrush>
#include <QColor>
#include <QFileInfo>
#include <QPromise>
#include <QSet>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

ResultsModel::ResultsModel(QObject *parent)
    : QAbstractTableModel(parent)
{
    // Connected once for the model's whole life: each setFuture() points the same watcher at a new
    // reading. The watcher delivers its signals through this object's event loop, so takeRead()
    // never runs on the reading thread.
    connect(&m_reading, &QFutureWatcherBase::progressValueChanged, this, &ResultsModel::answersProgress);
    connect(&m_reading, &QFutureWatcherBase::finished, this, &ResultsModel::takeRead);
}

ResultsModel::~ResultsModel()
{
    // The watcher's own destructor neither cancels nor waits, so without this the reading would go
    // on after the model is gone.
    stopReading();
}

void ResultsModel::setFile(const QString &path, const regional::RegionalSettings &settings, const QString &answersPath)
{
    stopReading();
    beginResetModel();
    m_log = ResultsLog(path, settings);
    m_answers = AnswersLog();
    m_settings = settings;
    m_grids = lessongrids::Grids(path.isEmpty() ? QString() : QFileInfo(path).path());
    if (!path.isEmpty()) {
        m_log.refresh();
        const QString found = answersPath.isEmpty() ? QString() : files::findFile(answersPath);
        if (!found.isEmpty() && QFileInfo(found).size() >= readBehindFrom) {
            startReading(AnswersLog(answersPath));
        }
        else {
            m_answers = AnswersLog(answersPath);
            m_answers.refresh();
        }
    }
    rejoin(true);
    endResetModel();
}

// The answers file read on another thread, its progress told; the rows join its records when it
// is read. A reading given up (another file chosen, the model gone) stops at its next block.
// `log` goes on from where it stopped (a copy of the model's own log) or starts afresh.
void ResultsModel::startReading(AnswersLog log)
{
    m_readingBehind = true;
    m_reading.setFuture(QtConcurrent::run(
        [](QPromise<Read> &promise, AnswersLog log) {
            promise.setProgressRange(0, 100);
            const AnswersLog::Update update = log.refresh([&promise](qint64 done, qint64 total) {
                promise.setProgressValue(total > 0 ? int(std::min<qint64>(100, done * 100 / total)) : 100);
                return !promise.isCanceled();
            });
            promise.addResult(Read{std::move(log), update});
        },
        std::move(log)));
}

void ResultsModel::stopReading()
{
    if (!m_readingBehind)
        return;
    // Cleared first, so a finished signal still under way finds nothing to take. The wait after
    // the cancel blocks the caller until the task has noticed it.
    m_readingBehind = false;
    m_reading.cancel();
    m_reading.waitForFinished();
}

void ResultsModel::finishReading()
{
    if (!m_readingBehind)
        return;
    // Takes the result directly, without the event loop. The watcher's own finished signal may
    // follow later, but by then the flag is down, so answersRead is emitted once.
    m_reading.waitForFinished();
    takeRead();
}

// The answers file read behind the table joins its rows (a reading that failed leaves them
// without lessons); what both files gained meanwhile is read by the next refresh.
void ResultsModel::takeRead()
{
    if (!m_readingBehind || m_reading.isRunning())
        return;
    m_readingBehind = false;
    if (m_reading.future().resultCount() > 0) {
        Read read = m_reading.future().takeResult();
        // A file read anew (replaced meanwhile) shows anew; one that only grew joins what it added.
        if (!read.update.changed || read.update.kept == m_recordCount) {
            m_answers = std::move(read.log);
            rejoin(false);
        } else {
            beginResetModel();
            m_answers = std::move(read.log);
            rejoin(true);
            endResetModel();
        }
    }
    else if (rowCount() > 0)
        emit dataChanged(index(0, LessonColumn), index(rowCount() - 1, LessonColumn));
    emit answersRead();
}

// Sets what the rows show from the two logs. With `reset` false, only what the logs added is
// joined, the new lines and the new unfinished exercises are told as inserted, and lines already
// shown whose record came now are told as changed.
void ResultsModel::rejoin(bool reset)
{
    if (reset) {
        m_join = answersjoin::Joiner();
        m_unfinishedLines.clear();
        m_typedLines.clear();
        m_lineKeys.clear();
        m_unfinishedKeys.clear();
        m_keyOf.clear();
    }
    m_spellingsDirty = true;
    const qsizetype joinedBefore = m_join.lineRecord().size();
    m_join.addLines(m_log.records());
    const QList<int> paired = m_join.addRecords(m_answers.records());
    m_recordCount = int(m_answers.records().size());
    for (qsizetype i = m_unfinishedLines.size(); i < m_join.unfinished().size(); ++i) {
        m_unfinishedLines.append(answersjoin::asLine(m_answers.records().at(m_join.unfinished().at(i)), m_settings));
        m_unfinishedKeys.append(keyOf(m_unfinishedLines.last()));
    }
    // The lines new since the last join, and those whose record came now: the name as typed,
    // where their record has it.
    auto takeName = [this](qsizetype line) {
        const int r = m_join.lineRecord().at(line);
        const answers::Record *record = r < 0 ? nullptr : &m_answers.records().at(r);
        const results::ResultRecord *shown = &m_log.records().at(line);
        // A record of an older quiz has no "typed": its name is the name as typed, which joined
        // the line through the line's conversion.
        if (record && record->shownName() != shown->name) {
            results::ResultRecord typed = *shown;
            typed.name = record->shownName();
            shown = &*m_typedLines.insert(int(line), typed);
        }
        const QString key = keyOf(*shown);
        if (line < m_lineKeys.size())
            m_lineKeys[line] = key;
        else
            m_lineKeys.append(key);
    };
    for (int line : paired) {
        if (line < joinedBefore)
            takeName(line);
    }
    for (qsizetype line = joinedBefore; line < m_log.records().size(); ++line)
        takeName(line);
    const int lines = int(m_log.records().size());
    const int unfinished = int(m_unfinishedLines.size());
    if (reset) {
        m_lines = lines;
        m_unfinishedRows = unfinished;
        return;
    }
    const int linesBefore = m_lines;
    if (lines > m_lines) {
        beginInsertRows({}, m_lines, lines - 1);
        m_lines = lines;
        endInsertRows();
    }
    if (unfinished > m_unfinishedRows) {
        const int rows = rowCount();
        beginInsertRows({}, rows, rows + unfinished - m_unfinishedRows - 1);
        m_unfinishedRows = unfinished;
        endInsertRows();
    }
    // The lines that got their record: one notice over their span (a file read behind the table
    // pairs all of them at once).
    int first = linesBefore, last = -1;
    for (int line : paired) {
        if (line < linesBefore) {
            first = std::min(first, line);
            last = std::max(last, line);
        }
    }
    if (first <= last)
        emit dataChanged(index(first, 0), index(last, ColumnCount - 1));
}

// Whether both files only grew at their ends since the rows were last set.
bool ResultsModel::onlyAppended(const ResultsLog::Update &lines, const AnswersLog::Update &records) const
{
    // A last line shown before its line end came is replaced on the next read, so 5 lines give
    // kept 4 and lead to a reset. A kept of 0 resets too, even when no line was shown before.
    if (lines.changed && (lines.kept == 0 || lines.kept != m_lines))
        return false;
    return !records.changed || records.kept == m_recordCount;
}

QString ResultsModel::keyOf(const results::ResultRecord &line)
{
    if (!line.ok)
        return {};
    auto found = m_keyOf.constFind(line.name);
    if (found == m_keyOf.cend())
        found = m_keyOf.insert(line.name, pupils::pupilKey(line.name));
    return found.value();
}

bool ResultsModel::refresh()
{
    if (m_log.path().isEmpty())
        return false;
    m_grids.forget();
    // A large read of the answers file (one put in place of the old, a burst of records) goes
    // behind the table, so the window never waits for it.
    if (!readingAnswers() && m_answers.bytesToRead() >= readBehindFrom)
        startReading(m_answers);
    // The logs change their records at once; the rows are told afterwards, from the counts kept.
    const ResultsLog::Update lines = m_log.refresh();
    const AnswersLog::Update records = readingAnswers() ? AnswersLog::Update{m_recordCount, false} : m_answers.refresh();
    if (!lines.changed && !records.changed)
        return false;
    if (onlyAppended(lines, records)) {
        rejoin(false);
        return true;
    }
    beginResetModel();
    rejoin(true);
    endResetModel();
    return true;
}

const results::ResultRecord &ResultsModel::record(int row) const
{
    if (row >= m_lines)
        return m_unfinishedLines.at(row - m_lines);
    if (!m_typedLines.isEmpty()) {
        if (const auto typed = m_typedLines.constFind(row); typed != m_typedLines.cend())
            return typed.value();
    }
    return m_log.records().at(row);
}

QString ResultsModel::pupilKey(int row) const
{
    if (row < m_lines)
        return m_lineKeys.value(row);
    return m_unfinishedKeys.value(row - m_lines);
}

const pupils::Spellings &ResultsModel::spellings() const
{
    if (m_spellingsDirty) {
        m_spellings.clear();
        for (int row = 0; row < rowCount(); ++row) {
            if (record(row).ok)
                m_spellings.add(record(row).name);
        }
        m_spellingsDirty = false;
    }
    return m_spellings;
}

QString ResultsModel::shownPupil(const QString &name) const
{
    const QString shown = spellings().shownFor(name);
    return shown.isEmpty() ? name : shown;
}

QList<questionstats::TaskFigures> ResultsModel::taskFigures(const QList<const answers::Record *> &records) const
{
    return questionstats::taskFigures(records, [this](const QString &folder) { return m_grids.grid(folder); });
}

QString ResultsModel::ctrlZWarning() const
{
    const int line = ctrlZLine();
    if (line == 0)
        return {};
    return QStringLiteral("В строке %1 файла %2 стоит знак конца текста (Ctrl-Z). Здесь показаны все строки, но "
                          "программы, которые читают файл как текст, видят его только до строки %1: строки с %1-й "
                          "по %3-ю (%4) для них скрыты. Знак можно удалить из файла в текстовом редакторе.")
        .arg(line)
        .arg(QString::fromUtf16(results::fileName))
        .arg(m_lines)
        .arg(m_lines - line + 1);
}

const answers::Record *ResultsModel::answers(int row) const
{
    // The joiner stores indexes into the answers records, negative for a line without one. The
    // pointer lasts until m_answers next changes.
    const int i = row < m_lines ? m_join.lineRecord().at(row) : m_join.unfinished().at(row - m_lines);
    return i < 0 ? nullptr : &m_answers.records().at(i);
}

QString ResultsModel::lesson(int row) const
{
    const answers::Record *r = answers(row);
    return r ? r->lessonEntry : QString();
}

QStringList ResultsModel::lessons() const
{
    QSet<QString> seen;
    for (const answers::Record &r : m_answers.records()) {
        if (!r.lessonEntry.isEmpty())
            seen.insert(r.lessonEntry);
    }
    QStringList sorted(seen.begin(), seen.end());
    // Plain code point order would put ё (U+0451) after я (U+044F).
    std::sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) { return a.localeAwareCompare(b) < 0; });
    return sorted;
}

int ResultsModel::brokenCount() const
{
    // Only the file's lines are looked at, each of them on every call.
    int n = 0;
    for (int row = 0; row < m_lines; ++row)
        n += m_log.records().at(row).ok ? 0 : 1;
    return n;
}

int ResultsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_lines + m_unfinishedRows;
}

int ResultsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString ResultsModel::cellText(int row, int column) const
{
    const results::ResultRecord &r = record(row);
    if (column == LessonColumn) {
        const QString name = lesson(row);
        return !name.isEmpty() ? plaintext::visible(displaytext::cut(name)) : readingAnswers() ? QStringLiteral("…") : QStringLiteral("—");
    }
    if (!r.ok) {
        if (column == DateColumn)
            return QStringLiteral("строка %1").arg(ResultsLog::lineNumber(row));
        if (column == PupilColumn)
            return QStringLiteral("не разобрана: ") + plaintext::visible(displaytext::cut(r.line));
        return {};
    }
    switch (column) {
    case DateColumn: return r.date.isValid() ? r.date.toString(QStringLiteral("dd.MM.yyyy")) : plaintext::visible(displaytext::cut(r.dateText));
    case TimeColumn: return r.time.toString(QStringLiteral("HH:mm:ss"));
    case PupilColumn: return plaintext::visible(displaytext::cut(r.name));
    case ScoreColumn: return QString::number(r.score);
    default: return {};
    }
}

QVariant ResultsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return cellText(index.row(), index.column());
    if (role == Qt::ForegroundRole && isUnfinished(index.row()))
        return QBrush(QColor(0x80, 0x80, 0x80));
    if (role == Qt::ForegroundRole && !record(index.row()).ok)
        return QBrush(QColor(0xB0, 0x00, 0x00));
    if (role == Qt::ToolTipRole && isUnfinished(index.row()))
        return QStringLiteral("Упражнение не закончено: окно закрыли до конца, в rezultat.txt строки нет. Баллы — набранные к этому моменту.");
    if (role == Qt::TextAlignmentRole && index.column() == ScoreColumn)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role == Qt::ToolTipRole && !record(index.row()).ok)
        return plaintext::tooltip(QStringLiteral("Эту строку файла rezultat.txt не удалось разобрать: %1").arg(record(index.row()).line));
    return {};
}

QVariant ResultsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case DateColumn: return QStringLiteral("Дата");
    case TimeColumn: return QStringLiteral("Время");
    case PupilColumn: return QStringLiteral("Ученик");
    case ScoreColumn: return QStringLiteral("Баллы");
    case LessonColumn: return QStringLiteral("Занятие");
    default: return {};
    }
}

ResultsFilter::ResultsFilter(ResultsModel *source, QObject *parent)
    : QSortFilterProxyModel(parent)
    , m_source(source)
{
    // The row and sort callbacks read m_source, so it is set in the initialiser list, before the
    // proxy gets its source.
    setSourceModel(source);
}

// One pass over the rows as a layout change: told row range by row range, a filter that keeps
// every fifth of 100 000 rows costs the table's header seconds.
void ResultsFilter::setCriteria(Criteria criteria)
{
    criteria.pupil = criteria.pupil.trimmed();
    if (criteria == m_criteria)
        return;
    m_criteria = std::move(criteria);
    m_pupilKey = pupils::pupilKey(m_criteria.pupil);
    invalidate();
}

void ResultsFilter::setPupil(const QString &text)
{
    Criteria c = m_criteria;
    c.pupil = text;
    setCriteria(c);
}

void ResultsFilter::setDateRange(const QDate &from, const QDate &to)
{
    // Both ends change in one set of criteria, so a new range costs one pass, not two.
    Criteria c = m_criteria;
    c.from = from;
    c.to = to;
    setCriteria(c);
}

void ResultsFilter::setLesson(const QString &lesson)
{
    Criteria c = m_criteria;
    c.lesson = lesson;
    setCriteria(c);
}

void ResultsFilter::setShowUnfinished(bool show)
{
    Criteria c = m_criteria;
    c.showUnfinished = show;
    setCriteria(c);
}

const results::ResultRecord &ResultsFilter::record(int proxyRow) const
{
    return m_source->record(mapToSource(index(proxyRow, 0)).row());
}

bool ResultsFilter::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    const Criteria &c = m_criteria;
    if (!c.showUnfinished && m_source->isUnfinished(sourceRow))
        return false;
    if (!c.lesson.isEmpty() && m_source->lesson(sourceRow) != c.lesson)
        return false;
    const results::ResultRecord &r = m_source->record(sourceRow);
    // Every spelling of the pupil named, and the names that hold the text typed.
    if (!c.pupil.isEmpty() && !(r.ok ? m_source->pupilKey(sourceRow) == m_pupilKey || r.name.contains(c.pupil, Qt::CaseInsensitive)
                                     : r.line.contains(c.pupil, Qt::CaseInsensitive)))
        return false;
    if (!r.date.isValid())
        return true;
    return (!c.from.isValid() || r.date >= c.from) && (!c.to.isValid() || r.date <= c.to);
}

bool ResultsFilter::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    // The proxy passes source indexes here, so the rows need no mapping.
    const results::ResultRecord &a = m_source->record(left.row());
    const results::ResultRecord &b = m_source->record(right.row());
    // Lines that cannot be read come first, in file order; ties keep file order too.
    if (a.ok != b.ok)
        return !a.ok;
    switch (left.column()) {
    case ResultsModel::PupilColumn: {
        const int c = a.name.localeAwareCompare(b.name);
        if (c != 0)
            return c < 0;
        break;
    }
    case ResultsModel::ScoreColumn:
        if (a.score != b.score)
            return a.score < b.score;
        break;
    case ResultsModel::TimeColumn:
        if (a.time != b.time)
            return a.time < b.time;
        break;
    case ResultsModel::LessonColumn: {
        const int c = m_source->lesson(left.row()).localeAwareCompare(m_source->lesson(right.row()));
        if (c != 0)
            return c < 0;
        break;
    }
    // The date column: results of one day are ordered by time.
    default:
        if (a.date != b.date)
            return a.date < b.date;
        if (a.time != b.time)
            return a.time < b.time;
        break;
    }
    return left.row() < right.row();
}
