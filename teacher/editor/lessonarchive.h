// Lessons shared as one file: a lesson folder packed into a ZIP archive that any school computer
// opens, and a ZIP archive of a lesson (packed here, or by hand on Windows, Linux or a Mac) read
// back. Whatever could write outside the lesson, plant a link or a device, or fill the disk is
// refused, with a message naming the archive and the cause, before anything of it is kept.
//
// An archive packed here holds the lesson folder's regular files under a top folder named as the
// lesson ("Животные/1.txt", ...), deflated, names in UTF-8 with the UTF-8 flag set, and beside
// that folder the manifest "velgo-lesson.json", one JSON object:
//   {"format": "velgo-lesson", "menu": "Животные", "tasks": 8, "program": "1.0"}
// the menu line the lesson had, its number of tasks and the version of the program that packed
// it. An archive made by hand has no manifest; its files lie at the top or inside one folder,
// named in UTF-8 (flagged or not), in DOS 866 (what Windows' own "compressed folder" writes) or
// in Windows-1251.
#pragma once

#include "platform/ioerror.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace files {
class ScratchFolder;
}

namespace edit {

// What an archive of a lesson may hold. A lesson is at most 35 tasks of three files; a spoken
// question of a minute is 5 MB as the editor records it. Past these the archive is refused.
namespace archivelimits {
inline constexpr int maxEntries = 500;                       // entries of every kind
inline constexpr qint64 maxFileBytes = qint64(50) << 20;     // one file, unpacked
inline constexpr qint64 maxTotalBytes = qint64(200) << 20;   // all files, unpacked
inline constexpr qint64 maxArchiveBytes = maxTotalBytes + (qint64(16) << 20); // the archive file
// The central directory and what follows it: libarchive holds all of its records in memory
// before it gives out the first entry, so its size is what bounds that memory (about 250 bytes
// a record; a megabyte holds at most 23 000 of the smallest ones, 500 real ones need 60 KB).
inline constexpr qint64 maxDirectoryBytes = qint64(1) << 20;
inline constexpr qint64 maxManifestBytes = qint64(64) << 10;
} // namespace archivelimits

inline constexpr char manifestName[] = "velgo-lesson.json";

// Told as the work goes on: the bytes done of those there are (while unpacking, the total is
// what the archive's headers claim, so only good for a progress bar). Returning false stops the
// work: it then throws Cancelled and leaves nothing behind.
using ArchiveProgress = std::function<bool(qint64 done, qint64 total)>;

class Cancelled : public AppError
{
public:
    Cancelled();
};

struct LessonManifest
{
    QString menuEntry;
    int tasks = 0;
    QString programVersion;
};

struct ArchivedFile
{
    QString name;     // the file's name inside the lesson folder
    qint64 size = 0;  // bytes unpacked
    QByteArray bytes; // its content; empty when it was unpacked into a folder
};

// A lesson as an archive holds it.
struct LessonArchive
{
    QString proposedName; // the menu entry proposed: the manifest's, the top folder's or the archive's name
    std::optional<LessonManifest> manifest;
    QList<ArchivedFile> files; // in the archive's order
};

// Packs the lesson that `menuLine` of `baseDir`'s menu names. Its subfolders, links and special
// files are left out (never followed), as are files whose names the quiz could not open; their
// names go to `leftOut`. Throws AppError when the lesson is missing or larger than an archive
// may be.
QByteArray exportLesson(const QString &baseDir, const QString &menuLine, const ArchiveProgress &progress = {},
                        QStringList *leftOut = nullptr);

// The bytes of the archive file at `path`, refused when it is larger than a lesson's archive can
// be or is no file.
QByteArray readArchiveFile(const QString &path);

// Reads `zip` (`archiveName` is the name the messages give it, as the teacher knows the file).
// Throws AppError for an archive that is no lesson or is hostile, Cancelled when told to stop.
LessonArchive readLessonArchive(QByteArrayView zip, const QString &archiveName, const ArchiveProgress &progress = {});

// The same, the files written into `folder` (a fresh one of the caller's) instead of kept in
// memory. On failure the files it wrote there are removed again.
LessonArchive unpackLessonArchive(QByteArrayView zip, const QString &archiveName, files::ScratchFolder &folder,
                                  const ArchiveProgress &progress = {});

// The message that refuses `name` as a file or folder name inside a lesson archive (the quiz
// finds files by names that Windows-1251 holds and that Windows allows), or an empty text.
QString archivedNameProblem(const QString &name);

} // namespace edit
