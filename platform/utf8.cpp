/*
 * Walks bytes one character at a time to tell well-formed UTF-8 from other encodings, and turns
 * UTF-8 into text. The validity check steps over ASCII itself and asks the sequence check for the
 * length of each other character, stopping at the first 0. Decoding does not validate first: it
 * replaces broken bytes instead of failing.
 */
#include "platform/utf8.h"

#include <QStringDecoder>

namespace utf8 {

int sequenceAt(QByteArrayView bytes, qsizetype at)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data()) + at;
    const qsizetype left = bytes.size() - at;
    // Read without a bounds check, so `at` must lie inside `bytes`.
    const unsigned char b = p[0];
    if (b < 0x80)
        return 1;
    int length;
    unsigned char low = 0x80, high = 0xBF; // the allowed range of the second byte
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        if (b == 0xE0)
            low = 0xA0; // shorter forms are overlong
        else if (b == 0xED)
            high = 0x9F; // U+D800..U+DFFF are surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        if (b == 0xF0)
            low = 0x90;
        else if (b == 0xF4)
            high = 0x8F; // nothing above U+10FFFF
    } else {
        return 0;
    }
    // The length test comes first so that p[1] is not read past the end. E0 9F BF fails here, as
    // 9F is below A0.
    if (left < length || p[1] < low || p[1] > high)
        return 0;
    for (int k = 2; k < length; ++k)
        if (p[k] < 0x80 || p[k] > 0xBF)
            return 0;
    return length;
}

bool isValid(QByteArrayView bytes, bool *multiByte)
{
    bool wide = false;
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    for (qsizetype i = 0; i < bytes.size();) {
        if (p[i] < 0x80) { // runs of ASCII, the bulk of most files, go by without a call
            ++i;
            continue;
        }
        const int length = sequenceAt(bytes, i);
        // `multiByte` stays unwritten on this path, so it means something only after true.
        if (length == 0)
            return false;
        wide = wide || length > 1;
        i += length;
    }
    if (multiByte)
        *multiByte = wide;
    return true;
}

QString decode(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom | QStringDecoder::Flag::Stateless);
    return decoder.decode(bytes);
}

bool startsWithMark(QByteArrayView bytes)
{
    return bytes.startsWith(QByteArrayView("\xEF\xBB\xBF", 3));
}

} // namespace utf8
