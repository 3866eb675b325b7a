/*
 * Turns what a drag carries into one Dropped value, trying the sources in a fixed order: a local
 * file, then picture data, then a refusal for a remote address. mayDrop looks only at which
 * formats are there, so a drop it lets through can still come back from readDrop as Refused.
 */
#include "teacher/editor/dropped.h"

#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace edit {

namespace {
const QStringList soundSuffixes = {QStringLiteral("wav"), QStringLiteral("flac"), QStringLiteral("ogg"), QStringLiteral("oga"),
                                   QStringLiteral("mp3")};
const QStringList pictureSuffixes = {QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("gif"),
                                     QStringLiteral("bmp")};

Dropped fromFile(const QString &path)
{
    // Only the last suffix counts, in any letter case: "Song.MP3" is a sound, "a.png.txt" is
    // refused. The content is not looked at here.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (soundSuffixes.contains(suffix))
        return Dropped{Dropped::SoundFile, path, {}, {}};
    if (pictureSuffixes.contains(suffix))
        return Dropped{Dropped::PictureFile, path, {}, {}};
    return Dropped{Dropped::Refused, path, {}, QStringLiteral("Файл «%1» — не звук (WAV, FLAC, OGG, MP3) и не картинка (PNG, JPEG, GIF, BMP).")
                                                   .arg(QFileInfo(path).fileName())};
}
} // namespace

bool mayDrop(const QMimeData *data)
{
    return data && (data->hasUrls() || data->hasImage());
}

Dropped readDrop(const QMimeData *data)
{
    if (!data)
        return {};
    QString remote;
    if (data->hasUrls()) {
        // The first local file decides alone, even when it is refused; later files of the same
        // drop are not read.
        for (const QUrl &url : data->urls()) {
            if (url.isLocalFile())
                return fromFile(url.toLocalFile());
            if (remote.isEmpty())
                remote = url.toDisplayString();
        }
    }
    // A browser gives the picture itself besides its address.
    if (data->hasImage()) {
        const QImage image = qvariant_cast<QImage>(data->imageData());
        // Data that does not convert gives a null image, and an address found above is then
        // refused with its reason.
        if (!image.isNull())
            return Dropped{Dropped::PictureData, {}, image, {}};
    }
    if (!remote.isEmpty())
        return Dropped{Dropped::Refused, {}, {},
                       QStringLiteral("Это адрес в интернете (%1), а не файл на компьютере. Сохраните картинку или звук на "
                                      "компьютер и перетащите сохранённый файл.")
                           .arg(remote)};
    return {};
}

} // namespace edit
