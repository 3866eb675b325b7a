/*
 * Paints one picture in a widget: stretched over it, centred, or at its top-left corner. The
 * setters store their value and ask for a repaint, and paintEvent works out the placement afresh
 * from what they stored. Loading from a file goes through the same setter as its last step, so a
 * file that fails to load leaves the earlier picture in place.
 */
#include "quiz/imagebox.h"

#include "platform/bitmapfile.h"
#include "platform/files.h"
#include "platform/ioerror.h"
#include "platform/textfile.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

TImage::TImage(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
}

void TImage::setPicture(const QPixmap &picture)
{
    m_picture = picture;
    update();
}

void TImage::loadFromFile(const QString &path)
{
    const QString found = files::findFile(path);
    if (found.isEmpty())
        throw InOutError(InOutError::FileNotFound);
    // Read through our own lookup, so a folder whose name is in a Windows code page opens too.
    QByteArray bytes = textfile::readBytes(found);
    if (!bitmapfile::isWhole(bytes))
        throw AppError(QStringLiteral("Bitmap image is not valid"));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, QFileInfo(found).suffix().toLower().toLatin1());
    reader.setDecideFormatFromContent(false);
    const QImage image = reader.read();
    if (image.isNull())
        throw AppError(QStringLiteral("Bitmap image is not valid"));
    setPicture(QPixmap::fromImage(image));
}

void TImage::setStretch(bool stretch)
{
    m_stretch = stretch;
    update();
}

void TImage::setCenter(bool center)
{
    m_center = center;
    update();
}

void TImage::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Stretching wins over centring and does not keep the picture's proportions.
    if (m_stretch) {
        painter.drawPixmap(rect(), m_picture);
        return;
    }
    // The size is in logical pixels: a picture 200 pixels wide with a device pixel ratio of 2
    // takes 100.
    QRect target(QPoint(0, 0), m_picture.deviceIndependentSize().toSize());
    if (m_center)
        target.moveCenter(rect().center());
    painter.drawPixmap(target, m_picture);
}
