// What the results page's two followed files share: the file opened again for a read, and
// telling a file that only grew from one that was written anew (cut back, replaced, or changed in
// the part already read).
#pragma once

#include "platform/fileidentity.h"
#include "platform/files.h"

#include <QByteArray>
#include <QFile>

// Whether `file`, read up to `offset` with `tail` as the last bytes before it, has been written
// anew since: it is shorter now, or those bytes are no longer there.
inline bool writtenAnew(QFile &file, qint64 offset, const QByteArray &tail)
{
    if (file.size() < offset)
        return true;
    if (offset == 0)
        return false;
    file.seek(offset - tail.size());
    return file.read(tail.size()) != tail;
}

// The followed file `path` (any letter case) opened into `file` again: whether it could be, what
// file it is now and its size, and whether what was read of it (`known`, up to `offset` ending in
// `tail`) still stands: another file under the name, or a file written anew, is read from the start.
struct Reopened
{
    bool open = false;
    bool writtenAnew = false;
    FileIdentity identity;
    qint64 size = 0;
};

inline Reopened reopen(QFile &file, const QString &path, const FileIdentity &known, qint64 offset, const QByteArray &tail)
{
    Reopened r;
    const QString found = path.isEmpty() ? QString() : files::findFile(path);
    file.setFileName(found);
    if (found.isEmpty() || !file.open(QIODevice::ReadOnly))
        return r;
    r.open = true;
    r.identity = FileIdentity::ofOpen(file.handle());
    r.writtenAnew = (known.exists && !r.identity.sameFile(known)) || writtenAnew(file, offset, tail);
    r.size = r.identity.exists ? r.identity.size : file.size();
    return r;
}
