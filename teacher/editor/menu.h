// The lesson list of a base folder: "menu.txt" and the lesson folders it names. Creating,
// renaming, reordering and removing a lesson keep the file and the folders in step; lines the
// teacher wrote by hand (folders elsewhere, blank lines) stay as they are.
#pragma once

#include "teacher/editor/filelayer.h"

#include <QString>
#include <QStringList>

namespace edit {

class Menu
{
public:
    explicit Menu(QString baseDir, FileLayer &layer = FileLayer::standard());

    // The lines of "menu.txt" as the quiz reads them; none when there is no file yet.
    QStringList lines() const;
    // Whether line `index` names a folder right inside the base folder (one the editor may
    // rename or send to the trash), rather than a folder elsewhere.
    bool namesOwnFolder(int index) const;

    // The message that refuses `name` as a new lesson name (`ignoreIndex`: the line being
    // renamed), or an empty text when it will do.
    QString nameProblem(const QString &name, int ignoreIndex = -1) const;

    // Makes the folder, then adds its line at the end. Returns the line's index.
    int createLesson(const QString &name);
    // Adds the line of a lesson whose folder is already in place (one unpacked from an archive),
    // at the end. Returns the line's index.
    int addLesson(const QString &name);
    // Renames the folder, then the line.
    void renameLesson(int index, const QString &name);
    void moveLesson(int from, int to);
    // Takes the line out, then sends its folder to the trash (only a folder of the base folder's
    // own that no other line names; a folder elsewhere only loses its line). Returns where the
    // folder went (an empty place when none was moved).
    files::Trashed removeLesson(int index);

private:
    void writeLines(const QStringList &lines);
    void checkIndex(const QStringList &lines, int index) const;

    QString m_baseDir;
    FileLayer &m_layer;
};

} // namespace edit
