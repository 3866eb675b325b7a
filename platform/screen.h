// The windows were laid out at 120 pixels per inch; places and sizes are scaled to the screen.
#pragma once

#include <QRect>

namespace screen {

// The factor: the primary screen's logical DPI over 120 (1 where there is no screen yet).
double designScale();
int scaled(int designPixels);
QRect scaledRect(int x, int y, int width, int height);

} // namespace screen
