/*
 * Turns a folder's listing into task drafts by pairing files that share a name. One pass over the
 * entries sorts them into pictures, sounds and files left out, and gathers the first two by name;
 * the names are then put in order, made into drafts and judged together. A folder that cannot be
 * listed, or not completely, throws before any draft is made.
 */
#include "teacher/editor/import/folderlesson.h"

#include "platform/boundedfiles.h"
#include "platform/fileerror.h"
#include "platform/files.h"
#include "platform/ioerror.h"

#include <QCollator>
#include <QFileInfo>
#include <QHash>

#include <algorithm>

namespace edit {

namespace {

struct Name
{
    QString answer;
    QString sound, picture;         // paths
    QString soundName, pictureName; // file names as a person reads them
};

} // namespace

MediaFolder readMediaFolder(const QString &folder, int firstTask)
{
    MediaFolder result;
    result.folder = QFileInfo(folder).absoluteFilePath();
    const QString shown = files::readablePath(result.folder);
    const files::FolderListing listing = files::listFolder(result.folder, maxFolderEntries);
    if (listing.error != 0)
        throw AppError(QStringLiteral("Папку «%1» не прочитать: %2.").arg(shown, files::systemReason(listing.error)));
    if (!listing.complete)
        throw AppError(QStringLiteral("В папке «%1» больше %2 файлов: это не папка одного занятия. "
                                      "Выберите папку, где лежат только картинки и звуки занятия.")
                           .arg(shown)
                           .arg(maxFolderEntries));

    QHash<QString, qsizetype> byKey; // the name in any letter case -> its place in `names`
    QList<Name> names;
    // Counts each file left out but names only the first few: with 12 left out, leftOut is 12 and
    // the list holds 10.
    const auto leaveOut = [&](const QString &readable) {
        ++result.leftOut;
        if (result.leftOutNames.size() < leftOutNamesShown)
            result.leftOutNames.append(readable);
    };
    for (const files::FolderEntry &entry : listing.entries) {
        const qsizetype dot = entry.readable.lastIndexOf(QLatin1Char('.'));
        const bool sound = entry.file && isSoundName(entry.readable);
        const bool picture = entry.file && isPictureName(entry.readable);
        // A dot at 0 means nothing stands before the extension (".jpg"), so there would be no
        // answer; -1 means there is no extension.
        if ((!sound && !picture) || dot <= 0) {
            leaveOut(entry.readable);
            continue;
        }
        const QString base = entry.readable.left(dot);
        // Folding the case lets "Кошка.jpg" and "кошка.wav" meet in one task.
        const QString key = base.toCaseFolded();
        qsizetype at = byKey.value(key, -1);
        if (at < 0) {
            at = names.size();
            byKey.insert(key, at);
            names.append({base, {}, {}, {}, {}});
        }
        // Taken after the append above, which could move the list's items and leave an earlier
        // reference dangling.
        Name &name = names[at];
        QString &path = sound ? name.sound : name.picture;
        // The first file of its kind keeps the place: after "кошка.jpg", a "кошка.png" is left
        // out.
        if (!path.isEmpty()) {
            leaveOut(entry.readable);
            continue;
        }
        // The path is built from the entry's own name; the readable form is for showing and for
        // the answer.
        path = files::joinPath(result.folder, entry.name);
        (sound ? name.soundName : name.pictureName) = entry.readable;
        (sound ? result.sounds : result.pictures) += 1;
        // The picture's spelling names the task when the two differ in letter case.
        if (picture)
            name.answer = base;
    }

    QCollator collator{QLocale(QLocale::Russian, QLocale::Russia)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // With numbers compared by value, "2" comes before "10".
    collator.setNumericMode(true);
    std::stable_sort(names.begin(), names.end(),
                     [&](const Name &a, const Name &b) { return collator.compare(a.answer, b.answer) < 0; });
    for (const Name &name : std::as_const(names)) {
        TaskDraft draft;
        draft.answer = cleanText(name.answer);
        QStringList from;
        for (const QString &file : {name.pictureName, name.soundName})
            if (!file.isEmpty())
                from.append(file);
        draft.origin = from.join(QStringLiteral(", "));
        draft.soundFile = name.sound;
        draft.pictureFile = name.picture;
        draft.sourceFolder = result.folder;
        result.drafts.append(draft);
    }
    // Judged only after the sort, since the task numbers follow the order of the list.
    checkDrafts(result.drafts, firstTask);
    return result;
}

} // namespace edit
