// Folder work by path in a folder others can write to, without ever following a symbolic link at
// the names worked on: removing and duplicating a tree (links removed or carried as links, never
// entered), fresh scratch folders, moves that never replace, and telling whether a path goes
// through a link. Built on the steps of descriptors.h; a folder worked in for longer is held by
// handle instead (scratchfolder.h, regularfiles.h).
#pragma once

#include "platform/fileerror.h"

#include <QString>
#include <QStringList>

namespace files {

// Whether `path` names anything at all (a dangling link too).
bool entryExists(const QString &path);
// Whether `path` is itself a folder (not a link to one) owned by this account.
bool isOwnRealFolder(const QString &path);

// The first part of `path` below `root` (`path` itself included) that is a symbolic link, or an
// empty text when there is none; `path` itself when it is not below `root` at all. Parts that do
// not exist end the search. Both are taken as written, `root` itself is not looked at.
QString linkOnPath(const QString &root, const QString &path);

// The names in `folder` as they are on disk, "." and ".." left out; a link is listed, not
// followed. Throws FileError when the folder cannot be read.
QStringList entryNames(const QString &folder);

// Removes `path` and, when it is a folder, everything in it. A link anywhere, `path` itself
// too, is removed as a link and never entered; a folder on another file system than the folder
// holding `path` (a mount, `path` itself too) is refused before anything of it is touched.
// Nothing there: nothing to do.
// Throws FileError.
void removeTree(const QString &path);

// Makes `to` (which must not exist) hold what `from` holds, without following a link: a regular
// file as a hard link where the file system gives one, else a copy with the holes of a sparse
// file kept as holes; a link as a link to the same place; a folder folder by folder. Pipes,
// sockets and devices are left out. A copy costs at most `copyLimit` bytes of data per file;
// more is refused (EFBIG) before it starts. On failure what was made of `to` is removed again.
inline constexpr qint64 defaultCopyLimit = qint64(2) << 30;
void duplicateTree(const QString &from, const QString &to, qint64 copyLimit = defaultCopyLimit);

// A new, empty folder in `folder` named `prefix` and six random letters and digits, made
// exclusively (only its owner may enter it; fd::makeFreshFolder). Throws FileError.
QString makeFreshFolder(const QString &folder, const QString &prefix);

// A new, empty folder beside `beside`, named ".<name of beside>.<tag>-XXXXXX" with a fresh
// random tail and made exclusively (nothing already there is ever used). It gets the access
// `beside` has when that is a folder of this account's own, else the owner's and reading where
// the folder around it allows (folderaccess::readableLikeFolder).
QString makeScratchFolder(const QString &beside, const QString &tag);

// Makes the folder `path` (its parent must be there) with the access its parent gives to read
// it (folderaccess::readableLikeFolder); a folder already there will do, a link will not.
void makeFolder(const QString &path);

// Removes the file or link `path` itself (unlink never follows); nothing there is no failure.
void removeFile(const QString &path);

// Renames `from` to `to`; fails with EEXIST instead of replacing anything at `to`, a link too.
// Either name may be a link: the link itself moves. Throws FileError.
void renameNoReplace(const QString &from, const QString &to);

} // namespace files
