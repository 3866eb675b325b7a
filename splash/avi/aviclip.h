// A silent AVI clip read into memory: its picture format, frame timing and where each frame's
// bytes lie. Anything the player cannot show is refused with "Cannot open AVI".
#pragma once

#include <QByteArray>
#include <QList>
#include <QRgb>
#include <QSize>
#include <QString>

// How a frame's bytes are laid out (the DIB header of the video stream).
struct FrameFormat
{
    enum Compression { Rgb = 0, Rle8 = 1, Rle4 = 2 };

    int width = 0;
    int height = 0;
    bool bottomUp = true;
    int bitCount = 0;
    Compression compression = Rgb;
    QList<QRgb> palette; // 8- and 4-bit frames only
};

class AviClip
{
public:
    // The largest picture accepted, so a damaged header cannot ask for a huge canvas.
    static constexpr int maxSide = 4096;
    static constexpr qint64 maxPixels = 4096LL * 2048;

    // Both throw AppError("Cannot open AVI").
    static AviClip fromBytes(const QByteArray &bytes);
    static AviClip open(const QString &fileName);

    const FrameFormat &format() const { return m_format; }
    QSize size() const { return {m_format.width, m_format.height}; }
    int frameCount() const { return int(m_frames.size()); }
    qint64 microsecondsPerFrame() const { return m_microsecondsPerFrame; }
    // The bytes of one frame; empty for a dropped frame, which repeats the one before.
    QByteArrayView frameData(int index) const;

private:
    struct Span
    {
        qsizetype offset;
        qsizetype size;
    };

    QByteArray m_bytes;
    FrameFormat m_format;
    QList<Span> m_frames;
    qint64 m_microsecondsPerFrame = 0;

    friend class AviParser;
};
