// The one WAV decoder of the voice player: a file's sound turned into the samples the player
// hands to the audio server (PCM of 8 to 32 bits, float, ADPCM, A-law and mu-law WAV files).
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

} // namespace wav
