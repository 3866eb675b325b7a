// A base folder is shared by the accounts of a classroom: what the programs make in it gets the
// access that its folder gives the folder's group and everyone else, whatever the umask of the
// account that happened to make it.
#pragma once

#include <QString>

namespace folderaccess {

// For a file just made (open as `fd`) in `folder`: reading and writing for the group and for
// others exactly as the folder grants them, never more; the owner's rights stay.
void shareLikeFolder(int fd, const QString &folder);

// For a file or folder just made in `folder` (open as `fd`, so that no link put in its place
// can redirect the change): readable (a folder also enterable) by the group and by others where
// the folder is; nothing is taken away.
void readableLikeFolder(int fd, const QString &folder);

} // namespace folderaccess
