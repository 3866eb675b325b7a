/*
 * Gives a finished lesson folder its final name and then its line in the list, moving the folder
 * back if the line cannot be added. WaitingLesson owns the folder from waitIn on, until commit
 * places it or discard removes it.
 */
#include "teacher/editor/newlesson.h"

#include "platform/ioerror.h"
#include "platform/scratchfolder.h"
#include "teacher/editor/menu.h"

namespace edit {

QString freeLessonName(const QString &baseDir, const QString &proposed)
{
    const Menu menu(baseDir);
    if (menu.nameProblem(proposed).isEmpty())
        return proposed;
    // Tries "(2)" to "(99)". A name refused for its characters fails with every number too, so it
    // comes back unchanged and putLessonInPlace reports the reason.
    for (int n = 2; n < 100; ++n) {
        const QString candidate = QStringLiteral("%1 (%2)").arg(proposed).arg(n);
        if (menu.nameProblem(candidate).isEmpty())
            return candidate;
    }
    return proposed;
}

int putLessonInPlace(files::ScratchFolder &scratch, const QString &baseDir, const QString &name)
{
    // Has to run before the move, after which the lesson's own folder would make the name look
    // taken.
    const QString problem = Menu(baseDir).nameProblem(name);
    if (!problem.isEmpty())
        throw AppError(problem);
    // The folder first, then the line that makes the quiz list it.
    scratch.moveInto(name);
    try {
        return Menu(baseDir).addLesson(name);
    } catch (...) {
        scratch.moveBack(name);
        throw;
    }
}

WaitingLesson::WaitingLesson(QString baseDir) : m_baseDir(std::move(baseDir)) {}

WaitingLesson::~WaitingLesson() = default;

void WaitingLesson::waitIn(std::unique_ptr<files::ScratchFolder> scratch)
{
    m_scratch = std::move(scratch);
}

QString WaitingLesson::scratchPath() const
{
    return m_scratch ? m_scratch->path() : QString();
}

int WaitingLesson::commit(const QString &name)
{
    if (!pending())
        throw AppError(QStringLiteral("Занятие уже добавлено или отброшено."));
    const int index = putLessonInPlace(*m_scratch, m_baseDir, name);
    // Reached only on success, so after a throw pending() is still true and commit can be tried
    // with another name.
    m_committed = true;
    return index;
}

void WaitingLesson::discard()
{
    if (!pending())
        return;
    // Taken out of the member first, so pending() is already false even if remove() throws.
    std::unique_ptr<files::ScratchFolder> scratch = std::move(m_scratch);
    scratch->remove();
}

} // namespace edit
