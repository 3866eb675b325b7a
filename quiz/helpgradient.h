// The colour of each row of the help window's background: blue falls from 255 at the top
// to near 0 at the bottom of the main window's height.
#pragma once

#include <QColor>

namespace helpgradient {

// Blue of row y (0-based) in a gradient `height` rows high; halves round to the even neighbour.
int blueOfRow(int y, int height);
QColor rowColour(int y, int height);

} // namespace helpgradient
