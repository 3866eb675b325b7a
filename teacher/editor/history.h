// The editing history of one base folder: every step that changes the lesson base (a task's
// text, sound or picture; a task added, removed, moved; a lesson added, renamed, moved, removed;
// a lesson's sounds levelled) is a Step on Qt's undo stack, so it can be undone and done again,
// and the page's history view lists them. What the steps keep of the files goes to the history's
// KeptStore, never into the base folder. A step that fails changes nothing and is not kept; one
// whose undo or redo fails later (a file taken away meanwhile) is told and leaves the history.
#pragma once

#include "teacher/editor/kept.h"

#include <QString>
#include <QUndoCommand>
#include <QUndoStack>

namespace edit {

// Where a step happened, so the page can show it after undo and redo: the lesson's folder (empty
// for a step on the lesson list alone), the menu line, the task (0: none).
struct Place
{
    QString lessonDir;
    int menuRow = -1;
    int task = 0;
};

class Step;

class History : public QUndoStack
{
    Q_OBJECT
public:
    // `keptFolder`: where the kept files' folder is made (the cache folder unless a test says so).
    explicit History(QObject *parent = nullptr, const QString &keptFolder = {});
    ~History() override;

    // A history holds this many steps at most; older ones are forgotten first.
    static constexpr int stepsKept = 200;

    // Does the step and keeps it. Throws AppError with the reason when it failed; then it changed
    // nothing (as far as its files allow) and is gone.
    void run(Step *step);
    // Undo and redo that throw AppError when the step could not be taken back or done again.
    void undoStep();
    void redoStep();

    KeptStore &kept() { return m_kept; }
    // Where the step done or undone last happened.
    const Place &lastPlace() const { return m_place; }

    // Used by the steps: their failure, and where they happened.
    void failed(const QString &message);
    void happenedAt(const Place &place) { m_place = place; }

signals:
    // A step could not be undone or done again (from the history view, say): why.
    void stepFailed(const QString &message);
    // A step was undone or done again (not when first done): where, for the page to show it.
    void stepped(const edit::Place &place);

private:
    void throwFailure();

    KeptStore m_kept;
    Place m_place;
    QString m_failure;
    // Inside run, undoStep or redoStep, which throw the failure themselves.
    bool m_calling = false;
};

// A step the history keeps: the kinds of step are in steps.h. Derive from it, do the work in
// apply(first) and take it back in revert(), each throwing AppError on failure after putting back
// what it had changed already.
class Step : public QUndoCommand
{
public:
    Step(History &history, const QString &text, const Place &place);

    void redo() final;
    void undo() final;
    const Place &place() const { return m_place; }

protected:
    // `first`: the step is being done for the first time (what it keeps is not known yet).
    virtual void apply(bool first) = 0;
    virtual void revert() = 0;
    History &history() const { return m_history; }
    KeptStore &kept() const { return m_history.kept(); }
    void setPlace(const Place &place) { m_place = place; }

private:
    History &m_history;
    Place m_place;
    bool m_done = false;
};

} // namespace edit
