// What a recording of the audio sink held, sound by sound: the 16-bit WAV file that parecord
// wrote is split where it is quiet for a while (10 ms pieces under -50 dB of full scale; a
// quiet of less than 400 ms, between the words of one question, does not split it), and each
// sound's integrated loudness (EBU R128) is measured with libebur128 itself, not through the
// editor's code that levelled it. Prints one line per sound: start in ms, length in ms, LUFS.
// Usage: e2e_sink_loudness RECORDING.wav
#include "sound/wavdecoder.h"

#include <QCoreApplication>

#include <ebur128.h>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {
constexpr int pieceMs = 10;
constexpr double quietDb = -50.0;
constexpr int splittingQuietMs = 400;
// A click or a burst of the server's shorter than this is no question.
constexpr int shortestSoundMs = 150;

struct Span
{
    qsizetype from = 0; // frames
    qsizetype to = 0;
};
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: e2e_sink_loudness RECORDING.wav\n");
        return 2;
    }
    const std::optional<wav::Sound> sound = wav::decode(QString::fromLocal8Bit(argv[1]));
    if (!sound || sound->samples.isEmpty()) {
        std::fprintf(stderr, "e2e_sink_loudness: %s is no WAV recording\n", argv[1]);
        return 2;
    }
    const auto *samples = reinterpret_cast<const qint16 *>(sound->samples.constData());
    const int channels = sound->channels;
    const qsizetype frames = sound->samples.size() / sound->bytesPerFrame();
    const qsizetype piece = sound->rate * pieceMs / 1000;

    std::vector<Span> spans;
    qsizetype quietSince = -1;
    bool inSound = false;
    for (qsizetype p = 0; p * piece < frames; ++p) {
        const qsizetype from = p * piece, to = std::min(frames, from + piece);
        double sum = 0;
        for (qsizetype f = from; f < to; ++f)
            for (int c = 0; c < channels; ++c)
                sum += double(samples[f * channels + c]) * samples[f * channels + c];
        const double rms = std::sqrt(sum / double((to - from) * channels)) / 32768.0;
        const bool loud = rms > 0 && 20 * std::log10(rms) > quietDb;
        if (loud) {
            if (!inSound) {
                spans.push_back({from, to});
                inSound = true;
            }
            spans.back().to = to;
            quietSince = -1;
        } else if (inSound) {
            if (quietSince < 0)
                quietSince = from;
            if ((to - quietSince) * 1000 / sound->rate >= splittingQuietMs)
                inSound = false;
        }
    }
    for (const Span &s : spans) {
        const qsizetype lengthMs = (s.to - s.from) * 1000 / sound->rate;
        if (lengthMs < shortestSoundMs)
            continue;
        // The quiet around the voice is measured too: the meter's gate leaves it out.
        const qsizetype pad = sound->rate / 10;
        const qsizetype from = std::max<qsizetype>(0, s.from - pad), to = std::min(frames, s.to + pad);
        ebur128_state *state = ebur128_init(unsigned(channels), static_cast<unsigned long>(sound->rate), EBUR128_MODE_I);
        ebur128_add_frames_short(state, samples + from * channels, size_t(to - from));
        double lufs = -HUGE_VAL;
        ebur128_loudness_global(state, &lufs);
        ebur128_destroy(&state);
        std::printf("%lld %lld %.2f\n", qlonglong(s.from * 1000 / sound->rate), qlonglong(lengthMs), lufs);
    }
    return 0;
}
