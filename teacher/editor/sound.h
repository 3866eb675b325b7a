// A question's sound as the editor holds it: mono 16-bit samples at a rate, written as the PCM
// WAV the quiz plays. Made by importing a sound file (WAV, FLAC, Ogg Vorbis, MP3), by speaking
// a text, or by recording (recorder.h); trimmed and levelled before it is saved (loudness.h).
#pragma once

#include <QByteArray>
#include <QString>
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

// Reads a sound file of any layout the sound-file reader knows (PCM or float WAV, FLAC, Ogg
// Vorbis, MP3), channels mixed down to one. Throws AppError with a message for the teacher when
// it cannot.
MonoSound importSound(const QString &path);


// What the editor says of a task's sound file (empty: none): whether there is one, and how long
// it is; or that the quiz could not play it.
QString soundSummary(const QString &file);

// The text spoken by the speech synthesizer's Russian voice. Throws AppError when the
// synthesizer is missing or says nothing.
MonoSound speak(const QString &text);

} // namespace edit
