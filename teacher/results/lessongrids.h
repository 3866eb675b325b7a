// The grids of the lessons the answers records name, read from the base folder as the quiz
// showed them (each task file's last line, cut as a cell shows it), to name a wrong cell by its
// text whether or not its task was asked. A record names its lesson folder itself, and anyone can
// write a record: only a folder inside the base folder is read, each task file only within
// lesson::largestTextFile, and each folder once until forget() (once per refresh of the page).
#pragma once

#include "lessonbase/lesson.h"

#include <QHash>
#include <QString>

#include <memory>

namespace lessongrids {

// What a lesson's grid showed: cells 1..count hold its task texts, the others stayed empty.
struct Grid
{
    lesson::TaskTable texts;
    int count = 0;

    // The text of `cell`; empty for a cell outside the grid or one that showed nothing.
    QString cellText(int cell) const;
};

class Grids
{
public:
    explicit Grids(QString baseDir = {});

    // The grid of the lesson folder `folder` (relative to the base folder, as the records name
    // it); nullptr when it is gone, holds no task, or lies outside the base folder.
    const Grid *grid(const QString &folder);
    // Every grid is read anew at its next use.
    void forget() { m_grids.clear(); }
    const QString &baseDir() const { return m_baseDir; }

private:
    QString m_baseDir;
    QHash<QString, std::shared_ptr<const Grid>> m_grids; // nullptr kept too: a lesson gone
};

// Whether `folder`, named by a record, stays inside the base folder: relative, no "..".
bool insideBase(const QString &folder);

// Reads the grid of the lesson folder `lessonDir`; nullptr as Grids::grid gives it.
std::shared_ptr<const Grid> readGrid(const QString &lessonDir);

} // namespace lessongrids
