/*
 * Generates sine tones as WAV bytes, samples or files, and finds tones again in a recording.
 * findSegments() walks the RIFF chunks to the sample data, labels each window as silent, unknown
 * or a known tone, then merges equal neighbouring labels into runs. Frequency comes from counting
 * zero crossings, so it is coarse, and matchTone() absorbs the error with a relative tolerance.
 */
#include "tones.h"

#include "littleendian.h"

#include <QFile>

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace tones {

namespace {

using namespace littleendian;

// 441 frames, or 10 ms; the factors 100.0 and 10 in findSegments() depend on this length.
constexpr int kWindow = kRate / 100;
constexpr int kSilent = 0;
constexpr int kUnknown = -1;
constexpr int kBlurMs = 20;
constexpr int kJoinGapMs = 60;

// The first listed tone within 20% wins, so list order decides where ranges overlap: 480 Hz gives
// 440 if that stands before 523.
int matchTone(double hz, const QList<int> &known)
{
    for (int k : known) {
        if (std::abs(hz - k) <= 0.2 * k)
            return k;
    }
    return kUnknown;
}

} // namespace

QByteArray toneWav(int hz, int ms)
{
    // Widened to 64 bits because kRate * ms would overflow an int beyond about 48 seconds.
    const quint32 frames = quint32(qint64(kRate) * ms / 1000);
    QByteArray out;
    out.append("RIFF");
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the fmt chunk and 8 for
    // the data header make 36.
    put32(out, 36 + frames * 2);
    out.append("WAVEfmt ");
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, 1);
    put32(out, kRate);
    put32(out, kRate * 2);
    put16(out, 2);
    put16(out, 16);
    out.append("data");
    put32(out, frames * 2);
    for (quint32 i = 0; i < frames; ++i)
        put16(out, quint16(qint16(std::lround(16383 * std::sin(2 * std::numbers::pi * hz * i / kRate)))));
    return out;
}

QVector<qint16> toneSamples(int hz, int ms, double amplitude, int rate)
{
    QVector<qint16> out(qsizetype(qint64(rate) * ms / 1000));
    for (qsizetype i = 0; i < out.size(); ++i) {
        const double v = amplitude * 32767 * std::sin(2 * std::numbers::pi * hz * double(i) / rate);
        // Clamped before narrowing, since a peak of 65534 (amplitude 2) would otherwise wrap round
        // in qint16.
        out[i] = qint16(std::clamp(std::lround(v), -32767L, 32767L));
    }
    return out;
}

QByteArray monoWav(const QVector<qint16> &samples, int rate)
{
    const auto bytes = quint32(samples.size() * 2);
    QByteArray out;
    out.append("RIFF");
    put32(out, 36 + bytes);
    out.append("WAVEfmt ");
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, 1);
    put32(out, quint32(rate));
    put32(out, quint32(rate) * 2);
    put16(out, 2);
    put16(out, 16);
    out.append("data");
    put32(out, bytes);
    for (qint16 s : samples)
        put16(out, quint16(s));
    return out;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

bool writeToneFile(const QString &path, int format, int rate, int channels, double seconds)
{
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE *file = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (!file) {
        qWarning("sf_open: %s", sf_strerror(nullptr));
        return false;
    }
    const sf_count_t frames = sf_count_t(rate * seconds);
    std::vector<float> data(size_t(frames) * size_t(channels));
    for (sf_count_t f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c)
            data[size_t(f * channels + c)] = 0.5f * float(std::sin(2 * std::numbers::pi * 440.0 * double(f) / rate));
    const bool whole = sf_writef_float(file, data.data(), frames) == frames;
    // sf_close() stands first so that the file is closed even after a short write.
    return sf_close(file) == 0 && whole;
}

QList<Segment> findSegments(const QByteArray &wav, const QList<int> &known)
{
    if (wav.size() < 12 || !wav.startsWith("RIFF") || wav.mid(8, 4) != "WAVE")
        return {};
    int channels = 0;
    int rate = 0;
    qsizetype data = -1;
    qsizetype dataBytes = 0;
    for (qsizetype at = 12; at + 8 <= wav.size();) {
        const QByteArray id = wav.mid(at, 4);
        const qsizetype size = get32(wav, at + 4);
        if (id == "fmt " && at + 24 <= wav.size()) {
            channels = get16(wav, at + 10);
            rate = int(get32(wav, at + 12));
        } else if (id == "data") {
            data = at + 8;
            // A recorder stopped early may leave the size unwritten: take what is there.
            dataBytes = std::min(size, wav.size() - data);
            break;
        }
        // RIFF chunks are padded to an even length: one of 5 bytes advances by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    // Another rate is refused because window length and frequency are both worked out from kRate.
    if (data < 0 || channels <= 0 || rate != kRate)
        return {};

    const qsizetype frames = dataBytes / (2 * channels);
    auto sample = [&](qsizetype i) { return qint16(get16(wav, data + i * 2 * channels)); };

    QList<int> labels;
    for (qsizetype w = 0; (w + 1) * kWindow <= frames; ++w) {
        double energy = 0;
        int crossings = 0;
        for (qsizetype i = w * kWindow; i < (w + 1) * kWindow; ++i) {
            const double v = sample(i) / 32768.0;
            energy += v * v;
            if (i > w * kWindow && (sample(i) < 0) != (sample(i - 1) < 0))
                ++crossings;
        }
        const bool silent = std::sqrt(energy / kWindow) < 0.05;
        // A tone crosses zero twice per cycle and a window lasts 1/100 s, so 9 crossings mean 450
        // Hz. Steps are 50 Hz: a 440 Hz tone reads as about 400 or 450, both within its tolerance.
        labels.append(silent ? kSilent : matchTone(crossings * 100.0 / 2, known));
    }

    QList<Segment> runs;
    // Kept apart from the last run, whose start plus length falls short of its real end once a
    // dropout has been left uncounted.
    int lastEndMs = 0;
    for (qsizetype w = 0; w < labels.size();) {
        qsizetype end = w;
        while (end < labels.size() && labels.at(end) == labels.at(w))
            ++end;
        if (labels.at(w) != kSilent && end - w >= 3) {
            // Unknown sounds are reported as 0, the value of kSilent, but silent runs never get
            // here.
            const int hz = labels.at(w) == kUnknown ? 0 : labels.at(w);
            const int startMs = int(w * 10);
            const int lengthMs = int((end - w) * 10);
            // Measured from the last run that was kept, so skipped short runs count as gap. After
            // a run ending at 100 ms, the same tone from 120 to 170 ms adds 20 + 50; starting at
            // 150 ms, it would add only its own length.
            const int gapMs = startMs - lastEndMs;
            // Two runs of one tone split by a blurred window or two are one stretch; so are two
            // split by a short dropout of a busy server, but the dropout was not heard and does
            // not count. No sequence under test leaves a gap this short inside one tone.
            if (!runs.isEmpty() && runs.last().hz == hz && gapMs <= kJoinGapMs)
                runs.last().lengthMs += (gapMs <= kBlurMs ? gapMs : 0) + lengthMs;
            else
                runs.append({hz, startMs, lengthMs});
            lastEndMs = startMs + lengthMs;
        }
        w = end;
    }
    return runs;
}

QString describe(const QList<Segment> &segments)
{
    QStringList parts;
    for (const Segment &s : segments)
        parts.append(QStringLiteral("%1 Hz at %2 ms for %3 ms").arg(s.hz).arg(s.startMs).arg(s.lengthMs));
    return parts.isEmpty() ? QStringLiteral("silence") : parts.join(QStringLiteral("; "));
}

} // namespace tones
