// A small AVI writer for the splash clip and for the tests' own clips: one video stream of
// bottom-up (or top-down) BI_RGB frames or BI_RLE8 frames, optionally with an audio stream
// beside it, and an index.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRgb>

namespace aviwriter {

struct Clip
{
    int width = 0;
    int height = 0;
    int bitCount = 8;
    quint32 compression = 0; // 0 BI_RGB, 1 BI_RLE8
    bool topDown = false;    // a negative height in the header
    QList<QRgb> palette;
    quint32 microSecPerFrame = 100000;
    quint32 rate = 10;
    quint32 scale = 1;
    QList<QByteArray> frames;
    bool withAudio = false;
};

QByteArray write(const Clip &clip);

// Palette indices of a width × height picture, top row first.
using Pixels = QByteArray;

// Uncompressed frames: rows padded to 4 bytes, bottom row first unless topDown.
QByteArray indexedRows(const Pixels &pixels, int width, int height, bool topDown = false);
QByteArray rgbRows(const QImage &image, int bitCount, bool topDown = false);

// An RLE8 frame. With `previous`, pixels that did not change are skipped with delta codes,
// so the frame draws over the one before; without it every pixel is written.
QByteArray rle8(const Pixels &pixels, int width, int height, const Pixels *previous = nullptr);

} // namespace aviwriter
