#include "teacher/editor/wholelessonstep.h"

#include "lessonbase/lesson.h"
#include "platform/files.h"
#include "platform/notfollowing.h"
#include "teacher/editor/filelayer.h"
#include "teacher/editor/inuse.h"

#include <QDir>

#include <cerrno>

namespace edit {

namespace {
// A lesson's name as the history shows it: on one line, and not too long.
QString named(const QString &text)
{
    const QString line = text.simplified();
    return line.size() > 40 ? line.left(40) + QStringLiteral("…") : line;
}
} // namespace

AddWholeLessonStep::AddWholeLessonStep(History &history, const QString &baseDir, const QString &name, const QString &how, Commit commit)
    : LessonListStep(history, QString(how).replace(QStringLiteral("%1"), named(name)), baseDir, -1)
    , m_name(name)
    , m_commit(std::move(commit))
{
}

void AddWholeLessonStep::apply(bool first)
{
    FileLayer &layer = FileLayer::standard();
    if (first) {
        m_menuBefore = keepMenu();
        const int row = m_commit(m_name);
        // What waited for the step is in place now; the step keeps the folder itself from here on.
        m_commit = {};
        m_folder = files::findFolder(lesson::lessonFolder(m_baseDir, m_name));
        m_menuAfter = keepMenu();
        setPlace(Place{m_folder, row, 0});
        return;
    }
    // The folder back from where undo put it, then the line that names it, as adding it did.
    if (files::entryExists(m_folder))
        throw AppError(QStringLiteral("На месте папки занятия теперь другая: %1").arg(QDir::toNativeSeparators(m_folder)));
    try {
        layer.rename(m_trashed.place, m_folder);
    } catch (const files::FileError &e) {
        if (e.error() != EXDEV)
            throw;
        // The program's own folder on another disk: copied back, then taken out of there.
        layer.carry(m_trashed.place, m_folder);
        layer.removeFolderTree(m_trashed.place);
    }
    if (!m_trashed.infoFile.isEmpty())
        files::removeFile(m_trashed.infoFile);
    m_trashed = {};
    putMenu(m_menuAfter);
}

void AddWholeLessonStep::revert()
{
    // A quiz showing the lesson keeps it: it reads each question's files when it asks it.
    const lessonplay::EditHold noQuizMeanwhile = keepPupilsOut(m_folder, renameLater);
    // The line first, then the folder, as removing a lesson does.
    putMenu(m_menuBefore);
    try {
        m_trashed = FileLayer::standard().trashEntry(m_folder);
    } catch (const AppError &) {
        // The lesson stays: so does its line.
        putMenu(m_menuAfter);
        throw;
    }
}

} // namespace edit
