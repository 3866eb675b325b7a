// A question's sound as the editor holds it: mono 16-bit samples at a rate, and the PCM WAV the
// quiz plays that it is written as.
#pragma once

#include <QByteArray>
#include <QVector>

namespace edit {

struct MonoSound
{
    int rate = 0;
    QVector<qint16> samples;

    double seconds() const { return rate > 0 ? double(samples.size()) / rate : 0.0; }
    // The largest sample magnitude, 0..32767.
    int peak() const;
};

// A RIFF WAVE file: PCM, one channel, 16 bits.
QByteArray toWav(const MonoSound &sound);

} // namespace edit
