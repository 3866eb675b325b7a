#include "teacher/results/resultsmodel.h"

#include <QBrush>
#include <QColor>

ResultsModel::ResultsModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void ResultsModel::setFile(const QString &path, const regional::RegionalSettings &settings)
{
    beginResetModel();
    m_log = ResultsLog(path, settings);
    if (!path.isEmpty())
        m_log.refresh();
    endResetModel();
}

bool ResultsModel::refresh()
{
    if (m_log.path().isEmpty())
        return false;
    const int before = int(m_log.records().size());
    // The log changes its records at once; the rows are told afterwards, from a copy of the count.
    const ResultsLog::Update update = m_log.refresh();
    if (!update.changed)
        return false;
    const int after = int(m_log.records().size());
    if (update.kept == 0) {
        beginResetModel();
        endResetModel();
        return true;
    }
    const int kept = int(update.kept);
    if (before > kept) {
        // rows after `kept` were replaced: tell the view they went and came back
        beginResetModel();
        endResetModel();
        return true;
    }
    if (after > kept) {
        beginInsertRows({}, kept, after - 1);
        endInsertRows();
    }
    return true;
}

int ResultsModel::brokenCount() const
{
    int n = 0;
    for (const results::ResultRecord &r : m_log.records())
        n += r.ok ? 0 : 1;
    return n;
}

int ResultsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_log.records().size());
}

int ResultsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString ResultsModel::cellText(int row, int column) const
{
    const results::ResultRecord &r = record(row);
    if (!r.ok) {
        if (column == DateColumn)
            return QStringLiteral("строка %1").arg(ResultsLog::lineNumber(row));
        if (column == PupilColumn)
            return QStringLiteral("не разобрана: ") + r.line;
        return {};
    }
    switch (column) {
    case DateColumn: return r.date.isValid() ? r.date.toString(QStringLiteral("dd.MM.yyyy")) : r.dateText;
    case TimeColumn: return r.time.toString(QStringLiteral("HH:mm:ss"));
    case PupilColumn: return r.name;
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
    if (role == Qt::ForegroundRole && !record(index.row()).ok)
        return QBrush(QColor(0xB0, 0x00, 0x00));
    if (role == Qt::TextAlignmentRole && index.column() == ScoreColumn)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role == Qt::ToolTipRole && !record(index.row()).ok)
        return QStringLiteral("Эту строку файла rezultat.txt не удалось разобрать: %1").arg(record(index.row()).line);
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
    default: return {};
    }
}

ResultsFilter::ResultsFilter(ResultsModel *source, QObject *parent)
    : QSortFilterProxyModel(parent)
    , m_source(source)
{
    setSourceModel(source);
}

void ResultsFilter::setPupil(const QString &text)
{
    m_pupil = text.trimmed();
    invalidateRowsFilter();
}

void ResultsFilter::setDateRange(const QDate &from, const QDate &to)
{
    m_from = from;
    m_to = to;
    invalidateRowsFilter();
}

const results::ResultRecord &ResultsFilter::record(int proxyRow) const
{
    return m_source->record(mapToSource(index(proxyRow, 0)).row());
}

bool ResultsFilter::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    const results::ResultRecord &r = m_source->record(sourceRow);
    if (!m_pupil.isEmpty() && !(r.ok ? r.name : r.line).contains(m_pupil, Qt::CaseInsensitive))
        return false;
    if (!r.date.isValid())
        return true;
    return (!m_from.isValid() || r.date >= m_from) && (!m_to.isValid() || r.date <= m_to);
}

bool ResultsFilter::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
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
    default:
        if (a.date != b.date)
            return a.date < b.date;
        if (a.time != b.time)
            return a.time < b.time;
        break;
    }
    return left.row() < right.row();
}
