/*
 * Changes one palette role of a widget and moves a window to the centre of its screen.
 */
#include "platform/widgets/look.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void setColour(QWidget *widget, QPalette::ColorRole role, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

void paintBackground(QWidget *widget, const QColor &colour)
{
    setColour(widget, QPalette::Window, colour);
    // Without this a child widget would let its parent's background show through.
    widget->setAutoFillBackground(true);
}

void centreOnScreen(QWidget *window)
{
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    // With no screen the window stays where it is.
    if (!screen)
        return;
    QRect frame = window->geometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}
