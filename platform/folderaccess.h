// A base folder is shared by the accounts of a classroom: what the programs make in it gets the
// access that its folder gives the folder's group and everyone else, whatever the umask of the
// account that happened to make it.
#pragma once

#include <QString>

namespace folderaccess {

// The file at `path` made when missing and opened: a file made here appears under its name
// with the access its folder gives (below), never first with the maker's umask, so another
// account opening it at that moment is not refused; of programs making it at the same moment one
// makes it and the others open that one. A file made here is open for reading and writing; one
// that was there is opened with `flags` (O_RDWR, O_RDONLY, ...). -1 with errno on a failure.
int createOrOpen(const QString &path, int flags);

// For a file just made (open as `fd`) in `folder`: reading and writing for the group and for
// others exactly as the folder grants them, never more; the owner's rights stay.
void shareLikeFolder(int fd, const QString &folder);

// For a file or folder just made in `folder` (open as `fd`, so that no link put in its place
// can redirect the change): readable (a folder also enterable) by the group and by others where
// the folder is; nothing is taken away.
void readableLikeFolder(int fd, const QString &folder);

} // namespace folderaccess
