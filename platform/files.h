// Finding files the way lessons prepared on Windows expect: letter case does not matter,
// folder by folder, a backslash in a lesson's line separates folders, and names on disk in
// the code pages of Windows machines (Windows-1251, DOS 866) are found by the text they stand for.
//
// Paths are QStrings. A name on disk that is not UTF-8 keeps its bytes in the path: each byte
// that is not part of a UTF-8 character is held as the code point U+DC00 + byte, so the path
// opens the same file again. Such paths go to the system through nativePath only, and are shown
// to people through readablePath.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace files {

// The real path of the regular file that `path` names, letter case not mattering in any of its
// parts; empty when there is none (a folder is not a file). A name longer than the system
// allows names nothing.
QString findFile(const QString &path);
bool fileExists(const QString &path);

// The same lookup for a folder.
QString findFolder(const QString &path);

// base + separator + name; backslashes in name separate folders. No separator is doubled
// when base already ends in one (a root).
QString joinPath(const QString &base, const QString &name);

// A path with the platform's separators and nothing else changed.
QString fromLessonPath(const QString &path);

// A path's bytes for the system, and back.
QByteArray nativePath(const QString &path);
QString fromNativePath(const QByteArray &bytes);

// The path as a person reads it: a name that is not UTF-8 is shown in whichever of
// Windows-1251 and DOS 866 reads as more Cyrillic letters.
QString readablePath(const QString &path);

// The process's current folder, and the folders inside `path` (names only, sorted as a person
// reads them, letter case not mattering).
QString currentFolder();
QStringList subFolders(const QString &path);

// Makes `path` the process's current folder; throws InOutError when it cannot be entered.
void changeCurrentFolder(const QString &path);

} // namespace files
