// The preview of a lesson made from the teacher's words, before anything is written: on top what
// the source lets the teacher choose (a list's encoding, separator and columns; a vocabulary
// file's lesson and languages), under it a table of what each line becomes (the task number, its
// answer and spoken text, which can be put right in place, its sound and picture), the lines that
// cannot become a task each with its line and the reason, the name of the new lesson, and
// "Создать занятие" for the rest.
#pragma once

#include "teacher/editor/import/taskdraft.h"

#include <QDialog>

class LessonNameRow;
class QLabel;
class QListWidget;
class QPushButton;
class QTableView;

namespace edit {
class DraftModel;
}

// What a source shows above the preview and hands to it: its drafts, checked, and its own
// problems (a quote never closed, lines left out), as it stands after each of the teacher's
// choices.
class DraftSource : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
    virtual QList<edit::TaskDraft> drafts() const = 0;
    virtual QList<edit::DraftProblem> problems() const { return {}; }
    // The lesson's name the source suggests (its file's, its folder's, its lesson's).
    virtual QString proposedName() const = 0;

signals:
    // A choice changed what the drafts are.
    void changed();
};

class DraftDialog : public QDialog
{
    Q_OBJECT
public:
    // `source` goes on top and is the dialog's from then on.
    DraftDialog(const QString &title, const QString &baseDir, DraftSource *source, QWidget *parent = nullptr);

    DraftSource *source() const { return m_source; }
    edit::DraftModel *model() const { return m_model; }
    QTableView *table() const { return m_table; }
    LessonNameRow *nameRow() const { return m_name; }
    // The drafts that become tasks, in their order, and the lesson's name.
    QList<edit::TaskDraft> chosenDrafts() const;
    QString lessonName() const;
    // What the preview says: how many lines become tasks, then each line that does not.
    QString summary() const;
    QStringList refusedLines() const;

private:
    void sourceChanged();
    void judge();

    QString m_base;
    DraftSource *m_source;
    edit::DraftModel *m_model;
    QTableView *m_table;
    QListWidget *m_refused;
    QLabel *m_count;
    LessonNameRow *m_name;
    QPushButton *m_create;
    // The name the source proposed last: the teacher's own name is kept when the source changes.
    QString m_proposed;
};
