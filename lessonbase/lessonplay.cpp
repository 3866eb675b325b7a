#include "lessonbase/lessonplay.h"

#include "platform/files.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace lessonplay {

namespace {

// Ranges below 2^30, so that even a server that keeps 32-bit lock offsets keeps them apart.
constexpr quint64 ranges = quint64(1) << 23;

quint64 fnv1a(const QString &name)
{
    quint64 hash = 14695981039346656037ull;
    for (const QChar c : name)
        hash = (hash ^ c.unicode()) * 1099511628211ull;
    return hash;
}

} // namespace

Place placeOf(const QString &lessonDir)
{
    const QString found = files::findFolder(lessonDir);
    if (found.isEmpty())
        return {};
    const QFileInfo folder(QDir::cleanPath(found));
    if (folder.fileName().isEmpty())
        return {}; // the root folder holds no lesson of a classroom
    // The folder's name exactly as it is on disk: every machine finds the same folder under the
    // same name, whatever letter case the menu line has.
    presence::Range range;
    range.start = qint64(1 + fnv1a(folder.fileName()) % ranges) * range.seats;
    return {QDir(folder.path()).filePath(QString::fromUtf16(lockFileName)), range};
}

presence::Announcement announce(const QString &lessonDir, int waitMs)
{
    const Place place = placeOf(lessonDir);
    if (place.lockFile.isEmpty())
        return {};
    return presence::announce(place.lockFile, place.range, waitMs);
}

EditHold holdForEditing(const QString &lessonDir)
{
    EditHold hold;
    const Place place = placeOf(lessonDir);
    if (place.lockFile.isEmpty())
        return hold;
    // A lesson kept inside this one is renumbered, renamed or removed along with it.
    QDirIterator inside(files::findFolder(lessonDir), {QString::fromUtf16(lockFileName)}, QDir::Files | QDir::Hidden,
                        QDirIterator::Subdirectories);
    while (inside.hasNext()) {
        if (presence::anyonePresent(inside.next())) {
            hold.players.inside = true;
            return hold;
        }
    }
    // Only a quiz makes the lock file: one that has never announced anything here cannot be
    // present, and a step of the editor leaves nothing behind in the folder but its own change.
    hold.claim = presence::claim(place.lockFile, place.range, false);
    hold.players.quizzes = hold.claim.others().present;
    hold.players.editing = hold.claim.others().claimed;
    return hold;
}

} // namespace lessonplay
