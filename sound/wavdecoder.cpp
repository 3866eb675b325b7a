#include "sound/wavdecoder.h"

#include "platform/files.h"
#include "sound/soundlibs.h"

#include <pulse/sample.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Frames read at a time: a declared length is not trusted, the file is read to its real end.
constexpr sf_count_t kBlockFrames = 16384;
// Room made at once for the samples the file says it holds, up to 2^25 frames (twelve minutes
// at 44.1 kHz).
constexpr sf_count_t kReservedFramesAtMost = sf_count_t(1) << 25;

bool isWav(const SF_INFO &info)
{
    const int container = info.format & SF_FORMAT_TYPEMASK;
    return container == SF_FORMAT_WAV || container == SF_FORMAT_WAVEX;
}

// What the audio server takes: a rate it accepts, and one or two channels after mixing.
bool isPlayable(const SF_INFO &info)
{
    return info.samplerate > 0 && unsigned(info.samplerate) <= PA_RATE_MAX && info.channels > 0
        && unsigned(info.channels) <= PA_CHANNELS_MAX;
}

// A sample of any kind, read as -1 to 1, as a 16-bit one; 16-bit samples stay exactly as they
// were, louder ones are clipped.
short toShort(float v)
{
    return short(std::clamp(std::lrint(double(v) * 32768.0), -32768L, 32767L));
}

// Appends one block of `channels`-channel frames as `kept` channels: all of them, or one mixed
// from them.
void append(QByteArray &out, const std::vector<float> &block, sf_count_t frames, int channels, int kept)
{
    const qsizetype at = out.size();
    out.resize(at + qsizetype(frames * kept * 2));
    auto *to = reinterpret_cast<short *>(out.data() + at);
    for (sf_count_t f = 0; f < frames; ++f) {
        if (kept == channels) {
            for (int c = 0; c < channels; ++c)
                *to++ = toShort(block[size_t(f * channels + c)]);
            continue;
        }
        float sum = 0;
        for (int c = 0; c < channels; ++c)
            sum += block[size_t(f * channels + c)];
        *to++ = toShort(sum / float(channels));
    }
}

enum class Kind { WavToPlay, AnyToMono };

std::optional<wav::Sound> read(const QString &path, Kind kind, QString *why, sf_count_t atMost = -1)
{
    const SndfileApi *sf = sndfileApi();
    if (!sf) {
        if (why)
            *why = QStringLiteral("не установлена библиотека звуковых файлов libsndfile");
        return std::nullopt;
    }
    SF_INFO info{};
    SNDFILE *file = sf->open(files::nativePath(path).constData(), SFM_READ, &info);
    if (!file) {
        if (why)
            *why = QString::fromLocal8Bit(sf->strerror(nullptr));
        return std::nullopt;
    }
    std::optional<wav::Sound> sound;
    const bool wanted = kind == Kind::AnyToMono ? info.samplerate > 0 && info.channels > 0
                                                : isWav(info) && isPlayable(info);
    if (wanted) {
        const int kept = kind == Kind::WavToPlay && info.channels <= 2 ? info.channels : 1;
        sound = wav::Sound{info.samplerate, kept, {}};
        const sf_count_t wanted = atMost < 0 ? kReservedFramesAtMost : std::min(atMost, kReservedFramesAtMost);
        sound->samples.reserve(qsizetype(std::clamp<sf_count_t>(info.frames, 0, wanted)) * sound->bytesPerFrame());
        std::vector<float> block(size_t(kBlockFrames * info.channels));
        sf_count_t got = 0, total = 0;
        while ((atMost < 0 || total < atMost)
               && (got = sf->readf_float(file, block.data(), atMost < 0 ? kBlockFrames : std::min(kBlockFrames, atMost - total))) > 0) {
            append(sound->samples, block, got, info.channels, sound->channels);
            total += got;
        }
    }
    sf->close(file);
    return sound;
}

} // namespace

std::optional<wav::Sound> wav::decode(const QString &path)
{
    return read(path, Kind::WavToPlay, nullptr);
}

std::optional<wav::Sound> wav::decodeStart(const QString &path, qint64 frames)
{
    return read(path, Kind::WavToPlay, nullptr, std::max<sf_count_t>(frames, 0));
}

std::optional<wav::Sound> wav::decodeAnyToMono(const QString &path, QString *why)
{
    return read(path, Kind::AnyToMono, why);
}
