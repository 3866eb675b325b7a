#include "teacher/editor/pictureimport.h"

#include "lessonbase/questionpicture.h"
#include "platform/ioerror.h"
#include "teacher/editor/import/taskdraft.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>

namespace edit {

QImage importPicture(const QString &path)
{
    // A picture that would take more than this to decode is refused rather than risk the memory.
    QImageReader::setAllocationLimit(256);
    QImageReader reader(path);
    reader.setAutoTransform(true);
    if (!pictureSuffixes().contains(QString::fromLatin1(reader.format().toLower())))
        throw AppError(QStringLiteral("Подходят картинки PNG, JPEG, GIF и BMP; этот файл не из них."));
    QImage image = reader.read();
    if (image.isNull())
        throw AppError(QStringLiteral("Картинку не удалось прочитать: %1").arg(reader.errorString()));
    return image;
}

QImage fitForQuiz(const QImage &image)
{
    QImage fitted = image;
    if (picture::largerThanShown(image.size()))
        fitted = image.scaled(picture::largestShown, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // Transparent parts become white, as they would look on the quiz's white picture area.
    QImage flat(fitted.size(), QImage::Format_RGB888);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, fitted);
    painter.end();
    return flat;
}

QByteArray toBmp(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.convertToFormat(QImage::Format_RGB888).save(&buffer, "BMP"))
        throw AppError(QStringLiteral("Картинку не удалось сохранить."));
    return bytes;
}

} // namespace edit
