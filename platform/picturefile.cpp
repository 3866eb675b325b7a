/*
 * Reads a picture with the handler of its lower-cased extension, so A.PNG is read as png.
 */
#include "platform/picturefile.h"

#include <QFileInfo>
#include <QImageReader>

namespace picturefile {

QPixmap readPixmap(const QString &path)
{
    QImageReader reader(path, QFileInfo(path).suffix().toLower().toLatin1());
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

} // namespace picturefile
