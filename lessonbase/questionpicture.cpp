#include "lessonbase/questionpicture.h"

#include "platform/bitmapfile.h"
#include "platform/files.h"
#include "platform/ioerror.h"
#include "platform/textfile.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>

#include <memory>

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

// The picture `reader` holds, decoded into an image cleared first. Qt's bitmap reader leaves
// alone the pixels a run-length picture skips or its data never reaches, and a fresh image holds
// whatever memory held: the same file would show differently from one reading to the next. An
// image too large for the reader's own limit is left to the reader, which refuses it.
QImage decodeCleared(QImageReader &reader)
{
    QImage image;
    const QSize size = reader.size();
    const QImage::Format format = reader.imageFormat();
    const qint64 limit = qint64(QImageReader::allocationLimit()) << 20;
    if (size.isValid() && format != QImage::Format_Invalid
        && qint64(size.width()) * size.height() * QImage::toPixelFormat(format).bitsPerPixel() / 8 <= limit) {
        image = QImage(size, format);
        image.fill(0);
    }
    if (!reader.read(&image))
        return QImage();
    return image;
}

} // namespace

QImage readPicture(const QString &path)
{
    const QString found = files::findFile(path);
    if (found.isEmpty())
        throw InOutError(InOutError::FileNotFound);
    // A bitmap cut short would be decoded with whatever memory holds in place of the lost rows.
    const QImage image = withReader(found, [](QImageReader &reader, bool whole) {
        return whole ? decodeCleared(reader) : QImage();
    });
    if (image.isNull())
        throw AppError(QStringLiteral("Bitmap image is not valid"));
    return image;
}

Look lookAt(const QString &path)
{
    const QString found = files::findFile(path);
    if (found.isEmpty())
        throw InOutError(InOutError::FileNotFound);
    const QByteArray format = QFileInfo(found).suffix().toLower().toLatin1();
    auto readerOf = [&format](QBuffer &buffer) {
        buffer.open(QIODevice::ReadOnly);
        auto reader = std::make_unique<QImageReader>(&buffer, format);
        reader->setDecideFormatFromContent(false);
        reader->setAutoDetectImageFormat(false);
        return reader;
    };

    // Every format here has its size in its first few hundred bytes.
    Look look;
    textfile::Head head = textfile::readHead(found, 64 * 1024);
    look.fileSize = head.size;
    if (head.size == 0) {
        look.verdict = Look::Empty;
        return look;
    }
    {
        QBuffer buffer(&head.bytes);
        look.size = readerOf(buffer)->size();
    }
    // Qt's bitmap reader declines to size what it would never decode; the header still says.
    if (!look.size.isValid() && format == "bmp")
        look.size = bitmapfile::claimedSize(head.bytes);
    // A picture whose header tells no size does not decode either.
    if (!look.size.isValid())
        return look;
    const qint64 pixelBytes = qint64(look.size.width()) * look.size.height() * 4;
    const qint64 readerLimit = qint64(QImageReader::allocationLimit()) << 20;
    if (readerLimit > 0 && pixelBytes > readerLimit)
        look.verdict = Look::TooManyPixels;
    else if (head.size > largestLookedAtFile)
        look.verdict = Look::FileTooLarge;
    else if (pixelBytes > largestLookedAtImage)
        look.verdict = Look::Unchecked;
    if (look.verdict != Look::Unreadable)
        return look;

    if (!head.whole())
        head = textfile::readHead(found, largestLookedAtFile);
    // As readPicture decodes it: a bitmap cut short is not decoded.
    if (head.whole() && bitmapfile::isWhole(head.bytes)) {
        QBuffer buffer(&head.bytes);
        look.image = decodeCleared(*readerOf(buffer));
    }
    if (!look.image.isNull()) {
        look.verdict = Look::Shown;
        look.size = look.image.size();
    }
    return look;
}

QSize pictureSize(const QString &path)
{
    const QString found = files::findFile(path);
    if (found.isEmpty())
        return {};
    return withReader(found, [](QImageReader &reader, bool) { return reader.size(); });
}

} // namespace picture
