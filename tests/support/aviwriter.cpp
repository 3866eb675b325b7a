/*
 * Builds complete AVI files in memory for the tests. The caller first turns pictures into frame
 * bytes with indexedRows(), rgbRows() or rle8(), puts them into a Clip and passes it to write(),
 * which copies them unchanged and adds headers and an index. The file is put together from the
 * inside out, because each chunk states the size of its content and so needs it finished first.
 * Nothing checks that the fields of a Clip fit together, which lets tests write clips a reader has
 * to refuse.
 */
#include "aviwriter.h"

#include "littleendian.h"

namespace aviwriter {

namespace {

using namespace littleendian;

// The size field counts only the data, not the id, the size itself or the padding byte that keeps
// chunks on even positions. Three bytes of data give the size 3 and 12 bytes in all.
QByteArray chunk(const char *id, const QByteArray &data)
{
    QByteArray out(id, 4);
    put32(out, quint32(data.size()));
    out += data;
    if (data.size() % 2)
        out.append('\0');
    return out;
}

// The type counts as content, so a list with 10 bytes of content states the size 14.
QByteArray list(const char *type, const QByteArray &content)
{
    return chunk("LIST", QByteArray(type, 4) + content);
}

// Rate divided by scale is the number of units a second: 30000 and 1001 give about 29.97 frames.
// The field order is fixed, 56 bytes in all, and the timing fields come after the first 20.
QByteArray streamHeader(const char *type, quint32 scale, quint32 rate, quint32 length, quint32 sampleSize)
{
    QByteArray h(type, 4);
    put32(h, 0);      // handler
    put32(h, 0);      // flags
    put32(h, 0);      // priority, language
    put32(h, 0);      // initial frames
    put32(h, scale);
    put32(h, rate);
    put32(h, 0);      // start
    put32(h, length);
    put32(h, 0);      // suggested buffer size
    put32(h, 0xFFFFFFFF); // quality
    put32(h, sampleSize);
    put32(h, 0);      // frame rectangle
    put32(h, 0);
    return chunk("strh", h);
}

// A 40-byte header followed by 4 bytes for each palette colour. Tests patch its fields by
// position: width at 4, height at 8, bits per pixel at 14, compression at 16, colour count at 32.
QByteArray bitmapHeader(const Clip &clip)
{
    QByteArray f;
    put32(f, 40);
    put32(f, quint32(clip.width));
    // A negative height marks rows stored top first; a height of 3 is then written as 0xFFFFFFFD.
    put32(f, quint32(clip.topDown ? -clip.height : clip.height));
    put16(f, 1);
    put16(f, quint16(clip.bitCount));
    put32(f, clip.compression);
    put32(f, 0); // image size
    put32(f, 0);
    put32(f, 0);
    put32(f, quint32(clip.palette.size()));
    put32(f, 0);
    for (QRgb c : clip.palette) {
        f.append(char(qBlue(c)));
        f.append(char(qGreen(c)));
        f.append(char(qRed(c)));
        f.append('\0');
    }
    return f;
}

QByteArray audioFormat()
{
    QByteArray f;
    put16(f, 1);     // PCM
    put16(f, 1);     // mono
    put32(f, 8000);  // samples per second
    put32(f, 8000);  // bytes per second
    put16(f, 1);     // block align
    put16(f, 8);     // bits per sample
    put16(f, 0);
    return f;
}

// Needs at < end, since the first pixel is counted without a check. The limit of 255 is what the
// one-byte run length can hold.
int runAt(const Pixels &p, qsizetype at, qsizetype end)
{
    int run = 1;
    while (at + run < end && run < 255 && p[at + run] == p[at])
        ++run;
    return run;
}

// Runs of three or more equal pixels are encoded; anything between goes out as literal runs
// (which must hold at least three pixels, so shorter ones become runs of one).
void encodeSegment(QByteArray &out, const Pixels &p, qsizetype begin, qsizetype end)
{
    qsizetype i = begin;
    while (i < end) {
        const int run = runAt(p, i, end);
        if (run >= 3) {
            out.append(char(run));
            out.append(p[i]);
            i += run;
            continue;
        }
        // Position i starts a run shorter than three, so j advances at least once and the outer
        // loop always moves on. For 1 1 2 3 3 3 the literal covers 1 1 2, and the three 3s become
        // a run.
        qsizetype j = i;
        while (j < end && j - i < 255 && runAt(p, j, end) < 3)
            ++j;
        const int length = int(j - i);
        // After a zero byte, the values 0, 1 and 2 mean end of line, end of picture and move, so
        // they cannot be literal lengths.
        if (length >= 3) {
            out.append('\0');
            out.append(char(length));
            out.append(p.mid(i, length));
            // Literal data is padded to an even number of bytes; the length byte does not count
            // the padding.
            if (length % 2)
                out.append('\0');
        } else {
            for (qsizetype k = i; k < j; ++k) {
                out.append('\1');
                out.append(p[k]);
            }
        }
        i = j;
    }
}

// Moves the decoder's pen from (x, row) to (toX, toRow), rows counted from the bottom.
void moveTo(QByteArray &out, qint64 &x, qint64 &row, qint64 toX, qint64 toRow)
{
    // Moves go only right and up, so getting back to the left takes an end of line, which puts the
    // pen at column 0 of the next row. On the same row the target must not lie left of the pen.
    if (toRow > row && toX < x) {
        out.append('\0');
        out.append('\0');
        x = 0;
        ++row;
    }
    while (x != toX || row != toRow) {
        // Each step is one byte per axis: a move of 300 to the right goes out as 255 and then 45.
        const int dx = int(std::min<qint64>(255, toX - x));
        const int dy = int(std::min<qint64>(255, toRow - row));
        out.append('\0');
        out.append('\2');
        out.append(char(dx));
        out.append(char(dy));
        x += dx;
        row += dy;
    }
}

} // namespace

QByteArray write(const Clip &clip)
{
    const bool rle = clip.compression == 1;
    QByteArray avih;
    put32(avih, clip.microSecPerFrame);
    put32(avih, 0);
    put32(avih, 0);
    put32(avih, 0x10); // has an index
    put32(avih, quint32(clip.frames.size()));
    put32(avih, 0);
    // Has to match the number of stream lists added below.
    put32(avih, clip.withAudio ? 2 : 1);
    put32(avih, 0);
    put32(avih, quint32(clip.width));
    // Stays positive for top-down clips too; only the bitmap header carries the sign.
    put32(avih, quint32(clip.height));
    for (int i = 0; i < 4; ++i)
        put32(avih, 0);

    QByteArray streams = list("strl", streamHeader("vids", clip.scale, clip.rate, quint32(clip.frames.size()), 0)
                                          + chunk("strf", bitmapHeader(clip)));
    // 0x80 is the middle of unsigned 8-bit sound, so these 800 bytes are a tenth of a second of
    // silence.
    const QByteArray silence(800, char(0x80));
    if (clip.withAudio)
        streams += list("strl", streamHeader("auds", 1, 8000, quint32(silence.size()), 1) + chunk("strf", audioFormat()));

    QByteArray movi;
    QByteArray index;
    auto add = [&](const char *id, const QByteArray &data, quint32 flags) {
        index.append(id, 4);
        put32(index, flags);
        // Offsets count from the "movi" tag, so the first chunk is at 4. This must be read before
        // the chunk is appended; after 8 bytes of data with their 8-byte header, the second is at
        // 20.
        put32(index, quint32(4 + movi.size()));
        put32(index, quint32(data.size()));
        movi += chunk(id, data);
    };
    // 0x10 marks frames that can be shown without an earlier one: every frame when not RLE8, only
    // the first when it is.
    for (qsizetype i = 0; i < clip.frames.size(); ++i)
        add(rle ? "00dc" : "00db", clip.frames.at(i), i == 0 || !rle ? 0x10 : 0);
    if (clip.withAudio)
        add("01wb", silence, 0x10);

    const QByteArray body = QByteArray("AVI ") + list("hdrl", chunk("avih", avih) + streams) + list("movi", movi)
                            + chunk("idx1", index);
    QByteArray out("RIFF");
    put32(out, quint32(body.size()));
    return out + body;
}

QByteArray indexedRows(const Pixels &pixels, int width, int height, bool topDown)
{
    // Rows are rounded up to a multiple of 4 bytes: 5 pixels take 8, and 4 take 4.
    const int stride = (width + 3) / 4 * 4;
    QByteArray out;
    for (int r = 0; r < height; ++r) {
        const int y = topDown ? r : height - 1 - r;
        out += pixels.mid(qsizetype(y) * width, width);
        out += QByteArray(stride - width, '\0');
    }
    return out;
}

QByteArray rgbRows(const QImage &image, int bitCount, bool topDown)
{
    const int width = image.width();
    const int height = image.height();
    // Rounds the row up to whole 32-bit words: 5 pixels at 24 bits are 120 bits, which take 16
    // bytes.
    const int stride = (width * bitCount + 31) / 32 * 4;
    QByteArray out;
    for (int r = 0; r < height; ++r) {
        const int y = topDown ? r : height - 1 - r;
        QByteArray line;
        for (int x = 0; x < width; ++x) {
            const QRgb c = image.pixel(x, y);
            if (bitCount == 16) {
                // Five bits a channel with red on top: (132, 255, 0) becomes 16 << 10 | 31 << 5,
                // which is 17376.
                put16(line, quint16((qRed(c) >> 3) << 10 | (qGreen(c) >> 3) << 5 | qBlue(c) >> 3));
                continue;
            }
            line.append(char(qBlue(c)));
            line.append(char(qGreen(c)));
            line.append(char(qRed(c)));
            if (bitCount == 32)
                line.append('\0');
        }
        out += line + QByteArray(stride - line.size(), '\0');
    }
    return out;
}

// Encodes only the pixels that differ from the previous picture, or all of them when there is
// none. A previous picture must have the same size. If nothing changed, the frame is just the
// two-byte end mark.
QByteArray rle8(const Pixels &pixels, int width, int height, const Pixels *previous)
{
    QByteArray out;
    qint64 x = 0;
    qint64 row = 0;
    for (int r = 0; r < height; ++r) {
        // Rows are encoded from the bottom up, while the pixels are stored top row first.
        const qsizetype line = qsizetype(height - 1 - r) * width;
        auto changed = [&](int at) { return !previous || previous->at(line + at) != pixels.at(line + at); };
        int at = 0;
        while (at < width) {
            if (!changed(at)) {
                ++at;
                continue;
            }
            // A changed stretch ends where four pixels in a row stayed the same.
            int end = at;
            // A move costs four bytes, so short unchanged gaps are simply drawn again. Changes in
            // columns 10 and 13 form one stretch; changes in 10 and 15 have four equal pixels
            // between them and form two.
            int same = 0;
            while (end + same < width && same < 4) {
                if (changed(end + same)) {
                    end += same + 1;
                    same = 0;
                } else {
                    ++same;
                }
            }
            moveTo(out, x, row, at, r);
            encodeSegment(out, pixels, line + at, line + end);
            // Drawing has moved the decoder's pen to the end of the stretch, so x must follow, or
            // the next move would start from the wrong column.
            x = end;
            at = end;
        }
    }
    out.append('\0');
    out.append('\1');
    return out;
}

} // namespace aviwriter
