// Moving a file or folder to the desktop's trash the way desktops share it (the home trash
// "$XDG_DATA_HOME/Trash" on the same file system, else the volume's own ".Trash/$uid" or
// ".Trash-$uid"), never following a link: the entry itself is renamed, a link stays a link.
// Where no trash will take it, it goes to a folder of the program's own, never deleted outright.
#pragma once

#include "platform/fileerror.h"

#include <QString>

namespace files {

// Where an entry went: `place` holds it now under its own name or a numbered one; `infoFile` is
// its ".trashinfo" (empty in the program's own folder, which keeps none). Putting it back is
// renaming `place` to where it was and removing `infoFile`.
struct Trashed
{
    QString place;
    QString infoFile;
};

// "$XDG_DATA_HOME/Trash", where XDG_DATA_HOME is "~/.local/share" when not set.
QString homeTrash();

// Moves `path` (a link is moved as the link) to the trash `homeTrash` when that is on the same
// file system, else to the trash of the volume `path` is on, else into a new folder inside
// `fallbackFolder` (made when missing): renamed when on the same file system, else copied
// without following links and then removed without following links. A trash folder that is a
// link, or not this account's own, is passed over. Throws FileError when nothing would take it;
// then `path` is as it was.
Trashed trashEntry(const QString &path, const QString &homeTrash, const QString &fallbackFolder);

} // namespace files
