// Draws the intro clip "gimn.avi": a sun with turning rays and a ring of coloured balls circling
// it on a blue ground, in RLE8 frames that each draw over the one before. Usage: make_splash_clip OUT
#include "aviwriter.h"

#include <QFile>
#include <QHash>
#include <QPainter>
#include <QPolygonF>

#include <cmath>
#include <cstdio>

namespace {

constexpr int width = 320;
constexpr int height = 240;
constexpr int frames = 48;
// At 80 ms a frame, the 48 frames make a loop of 3.84 s.
constexpr quint32 microSecPerFrame = 80000;

// Positions matter: drawFrame picks colours by number, toIndices turns them back into the same
// numbers, and those are what the clip stores. Entry 0 is the ground and also the fallback for a
// colour not listed.
const QList<QRgb> palette = {
    qRgb(0, 0, 255),     qRgb(255, 220, 0),  qRgb(255, 150, 0),  qRgb(255, 255, 255),
    qRgb(230, 40, 40),   qRgb(40, 200, 80),  qRgb(0, 220, 255),  qRgb(230, 60, 200),
    qRgb(0, 0, 128),     qRgb(120, 160, 255),
};

QImage drawFrame(int n)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(palette[0]);
    QPainter p(&image);
    // Smoothed edges would blend colours that are not in the palette, and toIndices would turn
    // those pixels into ground.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    const QPointF centre(width / 2.0, height / 2.0);
    // The last frame, 47, stops 7.5 degrees short of a full turn, so frame 0 follows as the next
    // equal step and not as a repeat.
    const double turn = 2 * M_PI * n / frames;

    // Faint orbit, then the rays, then the sun over them.
    p.setPen(QPen(QColor(palette[9]), 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, 130.0, 90.0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(palette[2]));
    for (int r = 0; r < 12; ++r) {
        // The rays turn only a third as fast as the balls: 120 degrees per loop, which is four of
        // their 30 degree spacings, so they too meet themselves at the wrap.
        const double a = turn / 3 + r * 2 * M_PI / 12;
        QPolygonF ray;
        ray << centre + QPointF(std::cos(a - 0.12) * 38, std::sin(a - 0.12) * 38)
            << centre + QPointF(std::cos(a) * 62, std::sin(a) * 62)
            << centre + QPointF(std::cos(a + 0.12) * 38, std::sin(a + 0.12) * 38);
        p.drawPolygon(ray);
    }
    p.setBrush(QColor(palette[1]));
    p.drawEllipse(centre, 40.0, 40.0);
    p.setBrush(QColor(palette[8]));
    p.drawEllipse(centre + QPointF(-13, -8), 5.0, 5.0);
    p.drawEllipse(centre + QPointF(13, -8), 5.0, 5.0);
    p.setPen(QPen(QColor(palette[8]), 3));
    p.setBrush(Qt::NoBrush);
    // Qt counts arcs in sixteenths of a degree, anticlockwise from three o'clock; 200 to 340
    // degrees is the lower part of the ellipse, a smile.
    p.drawArc(QRectF(centre + QPointF(-18, -12), QSizeF(36, 30)), 200 * 16, 140 * 16);

    // Six balls, one turn of the ring per loop of the clip, so the loop has no seam.
    p.setPen(Qt::NoPen);
    const int ballColours[6] = {4, 5, 6, 7, 2, 3};
    for (int b = 0; b < 6; ++b) {
        const double a = turn + b * 2 * M_PI / 6;
        const QPointF at = centre + QPointF(std::cos(a) * 130, std::sin(a) * 90);
        p.setBrush(QColor(palette[ballColours[b]]));
        p.drawEllipse(at, 15.0, 15.0);
        // The highlight is white except on the last ball, which is white itself and gets pale
        // blue.
        p.setBrush(QColor(palette[b == 5 ? 9 : 3]));
        p.drawEllipse(at + QPointF(-5, -5), 4.0, 4.0);
    }
    return image;
}

// Gives one byte per pixel, top row first, as rle8 expects.
aviwriter::Pixels toIndices(const QImage &image)
{
    QHash<QRgb, char> index;
    for (qsizetype i = 0; i < palette.size(); ++i)
        index.insert(palette[i], char(i));
    aviwriter::Pixels pixels;
    pixels.reserve(width * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.append(index.value(image.pixel(x, y) | 0xFF000000u, 0));
    return pixels;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT.avi\n", argv[0]);
        return 2;
    }
    aviwriter::Clip clip;
    clip.width = width;
    clip.height = height;
    clip.compression = 1;
    clip.palette = palette;
    clip.microSecPerFrame = microSecPerFrame;
    // Rate over scale is 1000000 / 80000 = 12.5 frames a second, the same speed as
    // microSecPerFrame states.
    clip.rate = 1000000;
    clip.scale = microSecPerFrame;
    aviwriter::Pixels previous;
    for (int n = 0; n < frames; ++n) {
        const aviwriter::Pixels pixels = toIndices(drawFrame(n));
        // Frame 0 has nothing to build on and is written whole; later ones hold changes against
        // the picture just before, so they must be appended in drawing order.
        clip.frames.append(aviwriter::rle8(pixels, width, height, n == 0 ? nullptr : &previous));
        previous = pixels;
    }
    QFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly) || out.write(aviwriter::write(clip)) < 0) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
