/*
 * Emits clicked() when the left button is released inside the label's rectangle, after QLabel's
 * own handling.
 */
#include "splash/clickimage.h"

#include <QMouseEvent>

ClickImage::ClickImage(QWidget *parent)
    : QLabel(parent)
{
}

void ClickImage::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}
