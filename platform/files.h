// Finding files the way lessons prepared on Windows expect: letter case does not matter,
// folder by folder, and a backslash in a lesson's line separates folders.
#pragma once

#include <QString>

namespace files {

// The real path of the regular file that `path` names, letter case not mattering in any of its
// parts; empty when there is none (a folder is not a file).
QString findFile(const QString &path);
bool fileExists(const QString &path);

// The same lookup for a folder.
QString findFolder(const QString &path);

// base + separator + name; backslashes in name separate folders. No separator is doubled
// when base already ends in one (a root).
QString joinPath(const QString &base, const QString &name);

// A path with the platform's separators and nothing else changed.
QString fromLessonPath(const QString &path);

// Makes `path` the process's current folder; throws InOutError when it cannot be entered.
void changeCurrentFolder(const QString &path);

} // namespace files
