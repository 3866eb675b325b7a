#include "lessonbase/questionpicture.h"

#include "platform/bitmapfile.h"
#include "platform/files.h"
#include "platform/ioerror.h"
#include "platform/textfile.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>

namespace picture {

namespace {

// The file's bytes are read through our own lookup, so a folder whose name is in a Windows code
// page opens too; the extension, not the content, chooses the format and its handler.
template<typename Use>
auto withReader(const QString &found, Use use)
{
    QByteArray bytes = textfile::readBytes(found);
    const bool whole = bitmapfile::isWhole(bytes);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, QFileInfo(found).suffix().toLower().toLatin1());
    reader.setDecideFormatFromContent(false);
    reader.setAutoDetectImageFormat(false); // that format's own handler only: platform/picturefile.h
    return use(reader, whole);
}

} // namespace

QImage readPicture(const QString &path)
{
    const QString found = files::findFile(path);
    if (found.isEmpty())
        throw InOutError(InOutError::FileNotFound);
    // A bitmap cut short would be decoded with whatever memory holds in place of the lost rows.
    const QImage image = withReader(found, [](QImageReader &reader, bool whole) {
        return whole ? reader.read() : QImage();
    });
    if (image.isNull())
        throw AppError(QStringLiteral("Bitmap image is not valid"));
    return image;
}

QSize pictureSize(const QString &path)
{
    const QString found = files::findFile(path);
    if (found.isEmpty())
        return {};
    return withReader(found, [](QImageReader &reader, bool) { return reader.size(); });
}

} // namespace picture
