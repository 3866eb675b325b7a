// The drafts of a lesson being made from the teacher's words, as a table a view can show: the
// task number each would get, where it comes from, its answer, spoken text, sound, picture and
// problems. The answer and the spoken text can be corrected in place; every change judges all
// drafts again, since a draft put right takes a place in the lesson and moves the rest on.
#pragma once

#include "teacher/editor/import/taskdraft.h"

#include <QAbstractTableModel>
#include <QList>

namespace edit {

class DraftModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { TaskColumn, OriginColumn, AnswerColumn, SpokenColumn, SoundColumn, PictureColumn, ProblemsColumn, ColumnCount };
    enum Role { ImportableRole = Qt::UserRole + 1 }; // bool: the row can become a task

    explicit DraftModel(QObject *parent = nullptr);

    // The drafts shown, judged again and numbered from `firstTask` (the lesson's tasks so far + 1).
    void setDrafts(QList<TaskDraft> drafts, int firstTask = 1);
    const QList<TaskDraft> &drafts() const { return m_drafts; }
    // The drafts that can become tasks, in their order.
    QList<TaskDraft> importableDrafts() const;
    int importableCount() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

signals:
    void importableCountChanged(int count);

private:
    void recheck();

    QList<TaskDraft> m_drafts;
    int m_firstTask = 1;
    int m_importable = 0;
};

} // namespace edit
