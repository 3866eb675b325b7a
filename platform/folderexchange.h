// Swapping two folders in one step, so that a reader sees either the one or the other under a
// name and never a moment with neither.
#pragma once

#include <QString>

namespace files {

// Exchanges the contents of the names `a` and `b` (both must exist, on one file system) in one
// step. False when the system or the file system offers no such step (then nothing changed);
// any other failure throws FileError. Links are not followed: a link at either name is swapped
// as the link.
bool exchangeFolders(const QString &a, const QString &b);

} // namespace files
