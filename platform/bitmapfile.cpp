/*
 * Checks a BMP from its header fields alone, without decoding a pixel. isWhole works out where the
 * picture data would end and compares that with the bytes at hand, while claimedSize takes only
 * the dimensions. Both read through u16 and u32, which test no bounds, so each length test must
 * stay ahead of the reads it covers.
 */
#include "platform/bitmapfile.h"

namespace bitmapfile {

namespace {

// Puts the low byte first; uchar keeps a byte of 0x80 or more from being sign-extended into the
// upper bits.
quint32 u16(QByteArrayView b, qsizetype at)
{
    return quint32(uchar(b[at])) | quint32(uchar(b[at + 1])) << 8;
}

quint32 u32(QByteArrayView b, qsizetype at)
{
    return u16(b, at) | u16(b, at + 2) << 16;
}

constexpr qsizetype fileHeader = 14;
constexpr quint32 coreHeader = 12; // the oldest form: 16-bit width and height
enum Compression : quint32 { Rgb = 0, Rle8 = 1, Rle4 = 2, BitFields = 3, AlphaBitFields = 6 };

} // namespace

bool isWhole(QByteArrayView bytes)
{
    if (!bytes.startsWith("BM"))
        return true;
    if (bytes.size() < fileHeader + 4)
        return false;
    const quint32 infoSize = u32(bytes, 14);
    // Added in 64 bits, because an infoSize near 2^32 would wrap in 32 bits and look small.
    if (infoSize < coreHeader || quint64(bytes.size()) < quint64(fileHeader) + infoSize)
        return false;
    const quint64 dataStart = u32(bytes, 10);

    qint64 width, height;
    quint32 bitCount, compression = Rgb, imageSize = 0;
    if (infoSize == coreHeader) {
        width = u16(bytes, 18);
        height = u16(bytes, 20);
        bitCount = u16(bytes, 24);
    } else {
        if (infoSize < 40)
            return false;
        width = qint32(u32(bytes, 18));
        height = qint32(u32(bytes, 22));
        bitCount = u16(bytes, 28);
        compression = u32(bytes, 30);
        imageSize = u32(bytes, 34);
    }
    if (height < 0)
        height = -height; // rows stored top-down
    if (width < 0)
        return false;

    quint64 dataSize;
    if (compression == Rgb || compression == BitFields || compression == AlphaBitFields) {
        // Rows are padded to four bytes: 3 pixels of 24 bits are 72 bits, and (72 + 31) / 32 * 4 =
        // 12 bytes.
        const quint64 rowBytes = (quint64(width) * bitCount + 31) / 32 * 4;
        dataSize = rowBytes * quint64(height);
    } else if (compression == Rle8 || compression == Rle4) {
        // Run-length data has no fixed size; the header's figure is what the file promises.
        dataSize = imageSize;
    } else {
        return true; // JPEG or PNG inside a BMP: the reader judges those
    }
    return dataStart + dataSize <= quint64(bytes.size());
}

QSize claimedSize(QByteArrayView bytes)
{
    if (!bytes.startsWith("BM") || bytes.size() < fileHeader + 4)
        return {};
    const quint32 infoSize = u32(bytes, 14);
    qint64 width, height;
    if (infoSize == coreHeader && bytes.size() >= fileHeader + coreHeader) {
        width = u16(bytes, 18);
        height = u16(bytes, 20);
    } else if (infoSize >= 40 && bytes.size() >= fileHeader + 40) {
        width = qint32(u32(bytes, 18));
        height = qint32(u32(bytes, 22));
    } else {
        return {};
    }
    if (height < 0)
        height = -height; // rows stored top-down
    // A stored height of -2^31 becomes 2^31 above, one more than an int holds.
    if (width <= 0 || height <= 0 || height > INT32_MAX)
        return {};
    return QSize(int(width), int(height));
}

} // namespace bitmapfile
