/*
 * Converts design pixels to screen pixels by one factor, read afresh from the primary screen on
 * each call.
 */
#include "platform/screen.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace screen {

double designScale()
{
    const QScreen *s = QGuiApplication::primaryScreen();
    if (!s)
        return 1.0;
    // At 96 DPI the factor is 0.8, so 10 becomes 8.
    return s->logicalDotsPerInch() / 120.0;
}

int scaled(int designPixels)
{
    return int(std::lround(designPixels * designScale()));
}

QRect scaledRect(int x, int y, int width, int height)
{
    // Edges are not scaled: at 0.8, x 3 and width 3 end at 4, while scaled(6) is 5.
    return QRect(scaled(x), scaled(y), scaled(width), scaled(height));
}

QFont designFont(Face face, int pixelHeight, bool bold, bool italic)
{
    QFont font(face == Face::Serif ? QStringLiteral("Liberation Serif") : QStringLiteral("DejaVu Sans"));
    font.setStyleHint(face == Face::Serif ? QFont::Serif : QFont::SansSerif);
    font.setPixelSize(qMax(1, scaled(pixelHeight)));
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

} // namespace screen
