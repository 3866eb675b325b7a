#include "splash/avi/framedecoder.h"

#include <algorithm>

namespace {

// Where pixels land: DIB rows count from the bottom unless the header said otherwise.
class Target
{
public:
    // The canvas's pixels are taken once per frame: asking the image for a line checks each
    // time whether it is shared, which cost more than the pixels themselves.
    Target(const FrameFormat &format, QImage &canvas)
        : m_format(format), m_bits(canvas.bits()), m_stride(canvas.bytesPerLine())
    {
    }

    bool rowInside(qint64 row) const { return row >= 0 && row < m_format.height; }

    QRgb *line(qint64 row)
    {
        const qint64 y = m_format.bottomUp ? m_format.height - 1 - row : row;
        return reinterpret_cast<QRgb *>(m_bits + y * m_stride);
    }

    QRgb colour(int index) const
    {
        return index < m_format.palette.size() ? m_format.palette.at(index) : qRgb(0, 0, 0);
    }

    void put(qint64 x, qint64 row, int index)
    {
        if (x >= 0 && x < m_format.width && rowInside(row))
            line(row)[x] = colour(index);
    }

    // `count` pixels of one colour from x on, those outside the picture left out.
    void run(qint64 x, qint64 row, qint64 count, int index)
    {
        const qint64 from = std::max<qint64>(x, 0), to = std::min<qint64>(x + count, m_format.width);
        if (from < to && rowInside(row)) {
            QRgb *out = line(row);
            std::fill(out + from, out + to, colour(index));
        }
    }

private:
    const FrameFormat &m_format;
    uchar *m_bits;
    qsizetype m_stride;
};

inline int expand5(int v)
{
    return (v << 3) | (v >> 2);
}

void drawUncompressed(const FrameFormat &f, QByteArrayView data, Target &target)
{
    const qint64 stride = (qint64(f.width) * f.bitCount + 31) / 32 * 4;
    const qint64 rows = std::min<qint64>(f.height, data.size() / stride);
    const auto *bytes = reinterpret_cast<const uchar *>(data.data());
    for (qint64 row = 0; row < rows; ++row) {
        const uchar *p = bytes + row * stride;
        QRgb *out = target.line(row);
        for (int x = 0; x < f.width; ++x) {
            switch (f.bitCount) {
            case 8:
                out[x] = target.colour(p[x]);
                break;
            case 16: {
                const int v = p[2 * x] | p[2 * x + 1] << 8;
                out[x] = qRgb(expand5((v >> 10) & 31), expand5((v >> 5) & 31), expand5(v & 31));
                break;
            }
            case 24:
                out[x] = qRgb(p[3 * x + 2], p[3 * x + 1], p[3 * x]);
                break;
            default:
                out[x] = qRgb(p[4 * x + 2], p[4 * x + 1], p[4 * x]);
                break;
            }
        }
    }
}

// RLE8 and RLE4 share their escapes (0 end of line, 1 end of picture, 2 delta, 3.. a literal
// run padded to a 16-bit boundary); they differ only in how a byte holds pixels.
void drawRunLength(const FrameFormat &f, QByteArrayView data, Target &target)
{
    const bool four = f.compression == FrameFormat::Rle4;
    const auto *d = reinterpret_cast<const uchar *>(data.data());
    const qsizetype n = data.size();
    qint64 x = 0;
    qint64 row = 0;
    qsizetype i = 0;
    // Rows only ever go up, so once past the top nothing more can be drawn.
    while (i + 1 < n && target.rowInside(row)) {
        const int count = d[i];
        const int value = d[i + 1];
        i += 2;
        if (count > 0) {
            if (four) {
                const qint64 stop = std::min<qint64>(x + count, f.width);
                for (qint64 k = x; k < stop; ++k)
                    target.put(k, row, (k - x) % 2 ? value & 15 : value >> 4);
            } else {
                target.run(x, row, count, value);
            }
            x += count;
            continue;
        }
        switch (value) {
        case 0:
            x = 0;
            ++row;
            break;
        case 1:
            return;
        case 2:
            if (i + 1 >= n)
                return;
            x += d[i];
            row += d[i + 1];
            i += 2;
            break;
        default: {
            const qsizetype bytes = four ? (value + 1) / 2 : value;
            for (int k = 0; k < value; ++k) {
                const qsizetype at = i + (four ? k / 2 : k);
                if (at >= n)
                    return;
                target.put(x + k, row, four ? (k % 2 ? d[at] & 15 : d[at] >> 4) : d[at]);
            }
            x += value;
            i += bytes + (bytes & 1);
            break;
        }
        }
    }
}

} // namespace

void drawFrame(const FrameFormat &format, QByteArrayView data, QImage &canvas)
{
    if (canvas.size() != QSize(format.width, format.height) || canvas.format() != QImage::Format_RGB32)
        return;
    Target target(format, canvas);
    if (format.compression == FrameFormat::Rgb)
        drawUncompressed(format, data, target);
    else
        drawRunLength(format, data, target);
}

FrameDecoder::FrameDecoder(const AviClip &clip)
    : m_clip(clip)
{
    restart();
}

void FrameDecoder::restart()
{
    const FrameFormat &f = m_clip.format();
    // Every loop of the clip starts over on the same canvas.
    if (m_canvas.size() != QSize(f.width, f.height))
        m_canvas = QImage(f.width, f.height, QImage::Format_RGB32);
    m_canvas.fill(f.palette.isEmpty() ? qRgb(0, 0, 0) : f.palette.first());
    m_current = -1;
}

const QImage &FrameDecoder::seek(int index)
{
    index = std::clamp(index, 0, m_clip.frameCount() - 1);
    if (index < m_current)
        restart();
    while (m_current < index) {
        ++m_current;
        drawFrame(m_clip.format(), m_clip.frameData(m_current), m_canvas);
    }
    return m_canvas;
}
