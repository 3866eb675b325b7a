// Small helpers both programs' windows use: a colour for one part of a widget's palette, and a
// window centred on the screen.
#pragma once

#include <QColor>
#include <QPalette>

class QWidget;

void setColour(QWidget *widget, QPalette::ColorRole role, const QColor &colour);
// The background colour, filled in by the widget itself.
void paintBackground(QWidget *widget, const QColor &colour);
// Moves a window of its present size to the middle of the screen's free area.
void centreOnScreen(QWidget *window);
