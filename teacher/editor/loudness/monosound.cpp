/*
 * Finds a mono sound's peak and turns the sound into a WAV file in memory: a 44-byte header, then
 * the samples, little-endian on any machine.
 */
#include "teacher/editor/loudness/monosound.h"

#include <QtEndian>

#include <algorithm>
#include <cstdlib>

namespace edit {

int MonoSound::peak() const
{
    int top = 0;
    for (qint16 s : samples)
        top = std::max(top, std::abs(int(s)));
    // A sample of -32768 has magnitude 32768, one more than a qint16 can hold, so it counts as
    // 32767.
    return std::min(top, 32767);
}

namespace {
void putLE32(QByteArray &out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}
void putLE16(QByteArray &out, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}
} // namespace

QByteArray toWav(const MonoSound &sound)
{
    const quint32 dataBytes = quint32(sound.samples.size()) * 2;
    QByteArray out;
    out.reserve(int(44 + dataBytes));
    out.append("RIFF");
    // Counts what follows this field: 16000 samples give 32000 data bytes and 32036 here.
    putLE32(out, 36 + dataBytes);
    out.append("WAVEfmt ");
    putLE32(out, 16);
    putLE16(out, 1); // PCM
    putLE16(out, 1); // one channel
    putLE32(out, quint32(sound.rate));
    putLE32(out, quint32(sound.rate) * 2);
    putLE16(out, 2);
    putLE16(out, 16);
    out.append("data");
    putLE32(out, dataBytes);
    for (qint16 s : sound.samples)
        putLE16(out, quint16(s));
    return out;
}

} // namespace edit
