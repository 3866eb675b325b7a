#include "teacher/editor/history.h"

#include "platform/ioerror.h"
#include "teacher/editor/steps.h"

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

} // namespace edit
