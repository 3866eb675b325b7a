/*
 * Edits the lesson list and the lesson folders together so that the two agree. Each operation
 * reads the list afresh, checks the index or the name, and writes the whole list back through
 * writeLines. Nothing is cached between calls, so an index holds only until the list next changes.
 * Creating and renaming touch the folder before the list and take that step back if writing fails;
 * removing writes the list first.
 */
#include "teacher/editor/menu.h"

#include "teacher/editor/inuse.h"
#include "teacher/editor/writable.h"

#include "lessonbase/lesson.h"
#include "platform/files.h"
#include "platform/notfollowing.h"
#include "platform/textfile.h"

#include <QDir>
#include <QFileInfo>

namespace edit {

Menu::Menu(QString baseDir, FileLayer &layer) : m_baseDir(std::move(baseDir)), m_layer(layer) {}

QStringList Menu::lines() const
{
    if (!lesson::hasMenu(m_baseDir))
        return {};
    return lesson::readBoundedLines(lesson::menuPath(m_baseDir));
}

bool Menu::namesOwnFolder(int index) const
{
    const QStringList all = lines();
    if (index < 0 || index >= all.size())
        return false;
    // Joined to the base folder, a blank line, "." or ".." would lead to the base folder itself or
    // its parent, and a line with a slash to somewhere deeper or elsewhere; renaming or trashing
    // must not reach those.
    const QString line = all.at(index);
    return !line.isEmpty() && !line.contains(u'\\') && !line.contains(u'/') && line != QLatin1String(".")
           && line != QLatin1String("..");
}

QString Menu::nameProblem(const QString &name, int ignoreIndex) const
{
    if (name.trimmed().isEmpty())
        return QStringLiteral("Введите название занятия.");
    const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    for (QChar c : name) {
        if (forbidden.contains(c))
            return QStringLiteral("В названии занятия нельзя использовать знаки \\ / : * ? \" < > |");
    }
    // Refusing dots at the ends also rules out "." and "..", so a name accepted here passes
    // namesOwnFolder later.
    if (name != name.trimmed() || name.startsWith(u'.') || name.endsWith(u'.'))
        return QStringLiteral("Название не может начинаться или кончаться пробелом или точкой.");
    const QString bad = firstUnwritable(name);
    if (!bad.isEmpty())
        return unwritableMessage(bad);
    const QStringList all = lines();
    for (int i = 0; i < all.size(); ++i) {
        // With the default ignoreIndex of -1 no line is skipped. In a rename the lesson's own line
        // is, so a change of letter case alone is not taken for a duplicate.
        if (i != ignoreIndex && all.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return QStringLiteral("Занятие «%1» уже есть.").arg(name);
    }
    // In a rename the search for the new name may find the lesson's own folder, which does not
    // count as taken. For a new lesson this stays empty, so whatever folder is found refuses the
    // name.
    const QString ownFolder = ignoreIndex >= 0 && ignoreIndex < all.size()
                                  ? files::findFolder(lesson::lessonFolder(m_baseDir, all.at(ignoreIndex)))
                                  : QString();
    const QString existing = files::findFolder(lesson::lessonFolder(m_baseDir, name));
    if (!existing.isEmpty() && existing != ownFolder)
        return QStringLiteral("Папка «%1» уже есть в базовой папке.").arg(name);
    // Something has this name but no folder was found, so it is reported as a file.
    if (QFileInfo::exists(lesson::lessonFolder(m_baseDir, name)) && existing.isEmpty())
        return QStringLiteral("Файл «%1» уже есть в базовой папке.").arg(name);
    return {};
}

void Menu::checkIndex(const QStringList &lines, int index) const
{
    if (index < 0 || index >= lines.size())
        throw AppError(QStringLiteral("Такого занятия нет в списке."));
}

void Menu::writeLines(const QStringList &lines)
{
    // All lines are checked before anything is written, so one refused line leaves the file as it
    // was.
    for (const QString &line : lines)
        requireWritable(line);
    const QByteArray bytes = textfile::encodeLines(lines);
    // An existing "MENU.TXT" written on another system is rewritten under its own name.
    QString path = files::findFile(lesson::menuPath(m_baseDir));
    if (path.isEmpty())
        path = lesson::menuPath(m_baseDir);
    m_layer.writeFile(path, bytes);
}

int Menu::createLesson(const QString &name)
{
    const QString problem = nameProblem(name);
    if (!problem.isEmpty())
        throw AppError(problem);
    QStringList all = lines();
    const QString folder = lesson::lessonFolder(m_baseDir, name);
    // The folder comes first, so the list does not name a lesson that has no folder yet.
    m_layer.makeFolder(folder);
    all.append(name);
    try {
        writeLines(all);
    } catch (const Interrupted &) {
        // An interruption goes straight up without the clean-up below.
        throw;
    } catch (const AppError &) {
        // The list could not be written: the new empty folder goes again, so the two agree.
        try {
            files::removeTree(folder);
        } catch (const AppError &) {
        }
        // The failed write is what the caller hears of; a failure while removing the folder is
        // dropped.
        throw;
    }
    return int(all.size() - 1);
}

// Compares only with the other lines: nameProblem would refuse the name, because the lesson's
// folder already stands in the base folder.
int Menu::addLesson(const QString &name)
{
    QStringList all = lines();
    for (const QString &line : std::as_const(all)) {
        if (line.compare(name, Qt::CaseInsensitive) == 0)
            throw AppError(QStringLiteral("Занятие «%1» уже есть.").arg(name));
    }
    all.append(name);
    writeLines(all);
    return int(all.size() - 1);
}

void Menu::renameLesson(int index, const QString &name)
{
    QStringList all = lines();
    checkIndex(all, index);
    if (!namesOwnFolder(index))
        throw AppError(QStringLiteral("Это занятие лежит в другой папке; переименуйте его там, где оно лежит."));
    const QString problem = nameProblem(name, index);
    if (!problem.isEmpty())
        throw AppError(problem);
    const QString folder = files::findFolder(lesson::lessonFolder(m_baseDir, all.at(index)));
    // Held in a named variable so that it lasts to the end of the method, over both the folder's
    // renaming and the writing of the list.
    const lessonplay::EditHold noQuizMeanwhile = keepPupilsOut(folder, renameLater);
    const QString target = lesson::lessonFolder(m_baseDir, name);
    // A folder already at the target path is left alone; a line whose folder is missing gets a new
    // empty one under the new name.
    if (!folder.isEmpty() && folder != target)
        m_layer.rename(folder, target);
    else if (folder.isEmpty())
        m_layer.makeFolder(target);
    all[index] = name;
    try {
        writeLines(all);
    } catch (...) {
        // The list could not be written: the folder gets its old name back, so the two agree.
        if (!folder.isEmpty() && folder != target) {
            try {
                files::renameNoReplace(target, folder);
            } catch (const AppError &) {
                // The first failure is the one the teacher is told.
            }
        }
        throw;
    }
}

void Menu::moveLesson(int from, int to)
{
    QStringList all = lines();
    checkIndex(all, from);
    checkIndex(all, to);
    // The line is taken out and put in at its final position: moving 0 to 2 turns A, B, C into B,
    // C, A.
    all.move(from, to);
    writeLines(all);
}

files::Trashed Menu::removeLesson(int index)
{
    QStringList all = lines();
    checkIndex(all, index);
    const bool own = namesOwnFolder(index);
    const lessonplay::EditHold noQuizMeanwhile =
        own ? keepPupilsOut(lesson::lessonFolder(m_baseDir, all.at(index)), renameLater) : lessonplay::EditHold();
    const QString line = all.takeAt(index);
    // Written before the folder is touched: if this throws, the lesson keeps both its line and its
    // folder.
    writeLines(all);
    if (!own)
        return {};
    // Another line may name the same folder, perhaps in other letter case; the folder then stays
    // for that lesson.
    for (const QString &other : std::as_const(all)) {
        if (other.compare(line, Qt::CaseInsensitive) == 0)
            return {};
    }
    // A folder that is a link goes to the trash as the link; where it leads is not touched.
    const QString folder = files::findFolder(lesson::lessonFolder(m_baseDir, line));
    if (folder.isEmpty())
        return {};
    return m_layer.trashEntry(folder);
}

} // namespace edit
