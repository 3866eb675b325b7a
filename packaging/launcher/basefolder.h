// Which lesson base folder an installed Velgo starts in: the folder VELGO_BASE names, else the
// folder named in the machine's settings file, else the user's own folder, filled with the
// sample lessons on first use. A folder that cannot be used comes back with a message saying
// which folder it is and what to do about it.
#pragma once

#include <QString>

namespace basefolder {

struct Places {
    QString envBase;      // VELGO_BASE; empty when the variable is not set or empty
    QString settingsFile; // the machine's settings file (one line: the folder)
    QString home;         // the user's home folder
    QString sample;       // the sample base folder the package brings
};

struct Choice {
    QString folder; // absolute path of the base folder
    QString error;  // empty when the folder can be used; otherwise the problem and its fix
};

// The folder under `home` that a user without other settings works in.
QString ownFolder(const QString &home);

Choice choose(const Places &places);

} // namespace basefolder
