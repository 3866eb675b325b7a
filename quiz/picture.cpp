/*
 * Finds a picture by path and reads either the whole image, throwing when that fails, or only its
 * size, where a missing file gives an invalid size instead.
 */
#include "quiz/picture.h"

#include "platform/files.h"
#include "platform/ioerror.h"

#include <QImageReader>

namespace picture {

QImage readPicture(const QString &path)
{
    const QString found = files::findFile(path);
    if (found.isEmpty())
        throw InOutError(InOutError::FileNotFound);
    QImageReader reader(found);
    // Leaves the file extension a say in the format; true would go by content alone.
    reader.setDecideFormatFromContent(false);
    const QImage image = reader.read();
    if (image.isNull())
        throw AppError(QStringLiteral("Bitmap image is not valid"));
    return image;
}

QSize pictureSize(const QString &path)
{
    const QString found = files::findFile(path);
    if (found.isEmpty())
        return {};
    QImageReader reader(found);
    reader.setDecideFormatFromContent(false);
    return reader.size();
}

} // namespace picture
