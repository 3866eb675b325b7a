// Whole files by path: written so that a failure changes nothing (the content goes to a fresh
// temporary file beside the target, every byte is checked onto the disk, and only then is it
// renamed over the old file), made new, and read whole within a limit, never following a link
// at the file's own name. The error they throw, FileError, is in fileerror.h.
#pragma once

#include "platform/fileerror.h"

#include <QByteArray>
#include <QString>

namespace files {

// Replaces (or makes) the file `path` with exactly `bytes`. A link at `path` is replaced, never
// followed; the folder may be reached through links (the caller vouches for it). A file of the
// teacher's own keeps its access rights, a new one gets those the folder gives
// (folderaccess::readableLikeFolder). Returns only when every byte and the rename are on the
// disk; throws FileError otherwise, and then `path` is as it was and no temporary file is left.
void writeWholeFile(const QString &path, const QByteArray &bytes);

// Makes the new file `path` with `bytes`, every byte on the disk; fails with EEXIST when the
// name is taken (by anything, a link too). On failure the file is not left behind.
void writeNewFile(const QString &path, const QByteArray &bytes);

// The whole content of the regular file `path`, not following a link at `path`, at most
// `limit` bytes (more: FileError with EFBIG; a link: ELOOP; anything but a regular file: EISDIR).
QByteArray readWholeFile(const QString &path, qint64 limit);

} // namespace files
