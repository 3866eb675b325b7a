// A lesson from a folder of pictures and sounds ("кошка.jpg", "кошка.wav", "собака.png" …): one
// task a name, the name its answer, with the picture, the sound or both of that name. Other files
// are left out and counted, so the window can say what was not taken.
#pragma once

#include "teacher/editor/import/taskdraft.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace edit {

// A lesson's folder holds a few dozen files; a folder beyond this (a camera's whole card, a
// home folder chosen by mistake) is refused before it is read, however slow its disk.
inline constexpr int maxFolderEntries = 5000;
// How many of the files left out are named.
inline constexpr int leftOutNamesShown = 10;

struct MediaFolder
{
    QString folder;
    QList<TaskDraft> drafts; // one a name, in Russian alphabetical order (numbers by their value)
    int pictures = 0;        // files taken
    int sounds = 0;
    int leftOut = 0;          // other files and folders, and a second picture or sound of a name
    QStringList leftOutNames; // the first leftOutNamesShown of them, as a person reads them
};

// Reads the folder, checks the drafts and numbers them from `firstTask`. Throws AppError naming
// the folder when it cannot be read or holds more than maxFolderEntries entries.
MediaFolder readMediaFolder(const QString &folder, int firstTask = 1);

} // namespace edit
