/*
 * Turns a lesson folder's name, as a record gives it, into the texts of that lesson's grid. A
 * lookup first tests the name with insideBase, then searches the cache, and only on a miss reads
 * the task files through readGrid. Pointers handed out belong to the cache, so they must not be
 * used after forget().
 */
#include "teacher/results/lessongrids.h"

#include "platform/displaytext.h"
#include "platform/files.h"

#include <exception>

namespace lessongrids {

QString Grid::cellText(int cell) const
{
    return cell >= 1 && cell <= count ? texts[cell] : QString();
}

Grids::Grids(QString baseDir)
    : m_baseDir(std::move(baseDir))
{
}

bool insideBase(const QString &folder)
{
    if (folder.isEmpty() || folder.size() > 1000)
        return false;
    const QString path = files::fromLessonPath(folder);
    if (path.startsWith(QLatin1Char('/')) || (path.size() >= 2 && path.at(1) == QLatin1Char(':')))
        return false;
    // Whole parts are compared, so "a..b/c" passes while "a/../c" is refused.
    const QStringList parts = path.split(QLatin1Char('/'));
    return !parts.contains(QStringLiteral(".."));
}

std::shared_ptr<const Grid> readGrid(const QString &lessonDir)
{
    const QString folder = files::findFolder(lessonDir);
    if (folder.isEmpty())
        return nullptr;
    auto grid = std::make_shared<Grid>();
    grid->count = lesson::countTasks(folder);
    if (grid->count == 0)
        return nullptr;
    for (int n = 1; n <= grid->count; ++n) {
        try {
            const QStringList lines = lesson::readBoundedLines(lesson::taskFile(folder, n, QStringLiteral(".txt")));
            if (!lines.isEmpty())
                grid->texts[n] = displaytext::cut(lines.last());
        } catch (const std::exception &) {
            // A task too large or unreadable leaves its cell's text unknown, as the check reports it.
        }
    }
    return grid;
}

const Grid *Grids::grid(const QString &folder)
{
    if (m_baseDir.isEmpty() || !insideBase(folder))
        return nullptr;
    auto found = m_grids.constFind(folder);
    // "." stands for the base folder itself and is read without joining. A null result ends the
    // search for that folder as well, until forget().
    if (found == m_grids.cend())
        found = m_grids.insert(folder, readGrid(folder == QLatin1String(".") ? m_baseDir : files::joinPath(m_baseDir, folder)));
    return found.value().get();
}

} // namespace lessongrids
