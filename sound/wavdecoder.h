// The one WAV decoder of the voice player: a file's sound turned into the samples the player
// sends to its device (PCM of 8 to 32 bits, float, ADPCM, A-law and mu-law WAV files).
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace wav {

// What the player's device plays: 44.1 kHz, 16-bit signed, two channels.
inline constexpr int kRate = 44100;
inline constexpr int kChannels = 2;
inline constexpr int kBytesPerFrame = 2 * kChannels;

// The file's samples in the device's format, or nothing when the file is not a WAV file that
// can be decoded (or the sound library is missing). `path` names the file exactly.
std::optional<QByteArray> decode(const QString &path);

} // namespace wav
