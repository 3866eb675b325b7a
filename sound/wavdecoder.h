// The one sound-file reader of both programs: a question's WAV file turned into the samples the
// voice player hands to the audio server (PCM of 8 to 32 bits, float, ADPCM, A-law and mu-law
// WAV files), and any sound file the editor imports.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace wav {

// A sound at its own rate: 16-bit signed samples in the machine's byte order, one or two
// channels interleaved. The audio server converts the rate to its output's.
struct Sound
{
    int rate = 0;
    int channels = 0;
    QByteArray samples;

    int bytesPerFrame() const { return 2 * channels; }
    qint64 milliseconds() const { return samples.size() * 1000 / (qint64(rate) * bytesPerFrame()); }
};

// The file's sound, or nothing when the file is not a WAV file that can be decoded (or the
// sound-file library is missing). `path` names the file exactly. A file of more than two
// channels is mixed into one.
std::optional<Sound> decode(const QString &path);

// The first `frames` frames of the file's sound at most, read as decode reads it: what a look at a
// file costs, whatever it holds or its header claims.
std::optional<Sound> decodeStart(const QString &path, qint64 frames);

// Any sound file the sound-file library reads (WAV, FLAC, Ogg Vorbis, MP3, ...), its channels
// mixed into one; nothing when it cannot be read, with the library's reason in `why`.
std::optional<Sound> decodeAnyToMono(const QString &path, QString *why);

} // namespace wav
