#include "teacher/editor/history.h"

#include "platform/ioerror.h"

namespace edit {

History::History(QObject *parent, const QString &keptFolder) : QUndoStack(parent), m_kept(keptFolder)
{
    setUndoLimit(stepsKept);
}

History::~History()
{
    // The steps let go of what they keep before the store goes; whoever watched the history may
    // be gone already.
    blockSignals(true);
    clear();
}

void History::failed(const QString &message)
{
    if (m_calling)
        m_failure = message;
    else
        emit stepFailed(message);
}

void History::throwFailure()
{
    if (m_failure.isEmpty())
        return;
    const QString message = m_failure;
    m_failure.clear();
    throw AppError(message);
}

void History::run(Step *step)
{
    m_failure.clear();
    m_calling = true;
    push(step);
    m_calling = false;
    throwFailure();
}

void History::undoStep()
{
    m_failure.clear();
    m_calling = true;
    undo();
    m_calling = false;
    throwFailure();
}

void History::redoStep()
{
    m_failure.clear();
    m_calling = true;
    redo();
    m_calling = false;
    throwFailure();
}

Step::Step(History &history, const QString &text, const Place &place) : QUndoCommand(text), m_history(history), m_place(place) {}

void Step::redo()
{
    const bool first = !m_done;
    try {
        apply(first);
        m_done = true;
        m_history.happenedAt(m_place);
        if (!first)
            emit m_history.stepped(m_place);
    } catch (const AppError &e) {
        // A step that cannot be done is not kept; one that cannot be done again leaves the history.
        m_history.failed(first ? e.message() : QStringLiteral("Не удалось повторить %1: %2").arg(actionText(), e.message()));
        setObsolete(true);
    }
}

void Step::undo()
{
    try {
        revert();
        m_history.happenedAt(m_place);
        emit m_history.stepped(m_place);
    } catch (const AppError &e) {
        m_history.failed(QStringLiteral("Не удалось отменить %1: %2").arg(actionText(), e.message()));
        setObsolete(true);
    }
}

} // namespace edit
