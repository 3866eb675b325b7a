#include "platform/picturefile.h"

#include <QFileInfo>
#include <QImageReader>

namespace picturefile {

QImage readImage(const QString &path)
{
    QImageReader reader(path, QFileInfo(path).suffix().toLower().toLatin1());
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

QPixmap readPixmap(const QString &path)
{
    return QPixmap::fromImage(readImage(path));
}

} // namespace picturefile
