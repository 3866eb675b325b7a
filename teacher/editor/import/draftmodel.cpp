/*
 * Shows the drafts of a lesson as an editable table and keeps their judgement up to date. The list
 * changes through setDrafts and setData; both have checkDrafts judge the whole list from the same
 * first task number and tell listeners when the count of importable drafts has moved. A view reads
 * the result back through data, flags and headerData, which change nothing.
 */
#include "teacher/editor/import/draftmodel.h"

#include "platform/files.h"

#include <QFileInfo>

namespace edit {

namespace {

QString fileName(const QString &path)
{
    return files::readablePath(QFileInfo(path).fileName());
}

} // namespace

DraftModel::DraftModel(QObject *parent) : QAbstractTableModel(parent) {}

void DraftModel::setDrafts(QList<TaskDraft> drafts, int firstTask)
{
    // The judging happens inside the reset, so a view that reads again at endResetModel finds
    // numbers and problems that belong to the new drafts.
    beginResetModel();
    m_drafts = std::move(drafts);
    m_firstTask = firstTask;
    checkDrafts(m_drafts, m_firstTask);
    endResetModel();
    // The count is signalled after the reset, when the model can be read again, and only on a
    // change: 3 importable drafts replaced by 3 others emit nothing.
    const int before = m_importable;
    // The namespace is spelled out because the member function of the same name hides the free one
    // here.
    m_importable = edit::importableCount(m_drafts);
    if (m_importable != before)
        emit importableCountChanged(m_importable);
}

QList<TaskDraft> DraftModel::importableDrafts() const
{
    QList<TaskDraft> out;
    for (const TaskDraft &draft : m_drafts)
        if (draft.importable())
            out.append(draft);
    return out;
}

int DraftModel::importableCount() const
{
    return m_importable;
}

int DraftModel::rowCount(const QModelIndex &parent) const
{
    // The table is flat: a cell has no children, so a valid parent has 0 rows.
    return parent.isValid() ? 0 : int(m_drafts.size());
}

int DraftModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant DraftModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_drafts.size())
        return {};
    const TaskDraft &draft = m_drafts.at(index.row());
    if (role == ImportableRole)
        return draft.importable();
    // An editor gets the bare text of the two columns that flags() makes editable.
    if (role == Qt::EditRole) {
        if (index.column() == AnswerColumn)
            return draft.answer;
        if (index.column() == SpokenColumn)
            return draft.spoken;
        return {};
    }
    QStringList reasons;
    for (const DraftProblem &problem : draft.problems)
        reasons.append(problem.reason);
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        // A draft whose number is 0 shows an empty cell.
        case TaskColumn: return draft.task > 0 ? QString::number(draft.task) : QString();
        case OriginColumn: return draft.origin;
        case AnswerColumn: return draft.answer;
        case SpokenColumn: return draft.spoken;
        case SoundColumn: return draft.soundFile.isEmpty() ? QString() : fileName(draft.soundFile);
        case PictureColumn: return draft.pictureFile.isEmpty() ? QString() : fileName(draft.pictureFile);
        case ProblemsColumn: return reasons.join(QLatin1Char(' '));
        }
    }
    if (role == Qt::ToolTipRole) {
        switch (index.column()) {
        case SoundColumn: return files::readablePath(draft.soundFile);
        case PictureColumn: return files::readablePath(draft.pictureFile);
        case ProblemsColumn: return reasons.join(QLatin1Char('\n'));
        // The cell shows the draft's own spoken text, which may be empty; the tooltip shows what
        // textToSpeak() gives.
        case SpokenColumn: return draft.textToSpeak();
        }
    }
    return {};
}

QVariant DraftModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case TaskColumn: return QStringLiteral("Задание");
    case OriginColumn: return QStringLiteral("Откуда");
    case AnswerColumn: return QStringLiteral("Ответ");
    case SpokenColumn: return QStringLiteral("Текст для озвучивания");
    case SoundColumn: return QStringLiteral("Звук");
    case PictureColumn: return QStringLiteral("Картинка");
    case ProblemsColumn: return QStringLiteral("Что мешает");
    }
    return {};
}

Qt::ItemFlags DraftModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && (index.column() == AnswerColumn || index.column() == SpokenColumn))
        f |= Qt::ItemIsEditable;
    return f;
}

bool DraftModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || index.row() >= m_drafts.size())
        return false;
    // A reference into the list, so the edit lands in the model itself; a column that cannot be
    // edited returns below before anything is written.
    TaskDraft &draft = m_drafts[index.row()];
    const QString text = cleanText(value.toString());
    if (index.column() == AnswerColumn)
        draft.answer = text;
    else if (index.column() == SpokenColumn)
        draft.spoken = text;
    else
        return false;
    recheck();
    return true;
}

// One edit can renumber other rows, so the whole table is announced as changed, not just the
// edited cell. An empty list has no last row to name, so it announces nothing.
void DraftModel::recheck()
{
    checkDrafts(m_drafts, m_firstTask);
    if (!m_drafts.isEmpty())
        emit dataChanged(index(0, 0), index(int(m_drafts.size()) - 1, ColumnCount - 1));
    const int before = m_importable;
    m_importable = edit::importableCount(m_drafts);
    if (m_importable != before)
        emit importableCountChanged(m_importable);
}

} // namespace edit
