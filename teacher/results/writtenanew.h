// What the results page's two followed files share: telling a file that only grew from one that
// was written anew (cut back, replaced, or changed in the part already read).
#pragma once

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
