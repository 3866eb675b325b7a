/*
 * Shows one pixmap in a widget: the setters store their value and ask for a repaint, and
 * paintEvent works out the placing.
 */
#include "quiz/controls/imagebox.h"

#include "lessonbase/questionpicture.h"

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
    // A throw from readPicture comes before setPicture runs, so the old picture stays.
    setPicture(QPixmap::fromImage(::picture::readPicture(path)));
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
    QRect target(QPoint(0, 0), m_picture.deviceIndependentSize().toSize());
    // A picture 140 wide in an area 100 wide starts at x = -20, cut on both sides.
    if (m_center)
        target.moveCenter(rect().center());
    painter.drawPixmap(target, m_picture);
}
