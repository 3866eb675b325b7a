#include "quiz/helpgradient.h"

#include <cmath>

namespace helpgradient {

int blueOfRow(int y, int height)
{
    // nearbyint under the default rounding mode takes a half to the even neighbour
    // (127.5 -> 128, 0.5 -> 0), where lround would always round away from zero.
    return int(std::nearbyint(double(height - y) * 255.0 / double(height)));
}

QColor rowColour(int y, int height)
{
    return QColor(150, 200, blueOfRow(y, height));
}

} // namespace helpgradient
