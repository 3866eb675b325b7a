// The windows were laid out at 120 pixels per inch; places and sizes are scaled to the screen.
#pragma once

#include <QFont>
#include <QRect>

namespace screen {

// The factor: the primary screen's logical DPI over 120 (1 where there is no screen yet).
double designScale();
int scaled(int designPixels);
QRect scaledRect(int x, int y, int width, int height);

// A font of the design, pixel height scaled. "MS Sans Serif" and "Times New Roman" are not on
// the machines we run on; DejaVu Sans and Liberation Serif stand in (both hold Cyrillic).
enum class Face { SansSerif, Serif };
QFont designFont(Face face, int pixelHeight, bool bold = false, bool italic = false);

} // namespace screen
