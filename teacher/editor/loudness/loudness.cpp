#include "teacher/editor/loudness/loudness.h"

#include "platform/ioerror.h"
#include "sound/wavdecoder.h"
#include "teacher/editor/loudness/ebur128lib.h"

#include <QVector>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <limits>
#include <vector>

namespace edit {

namespace {

constexpr double fullScale = 32768.0; // what libebur128 divides 16-bit samples by
constexpr double minusInfinity = -std::numeric_limits<double>::infinity();
// Voice is told from quiet in 10 ms pieces: shorter ones would take a click for a syllable.
constexpr int pieceMs = 10;
constexpr double voiceBelowLoudestDb = 40.0;
constexpr double emptyRoomDb = -60.0;
// The meter judges loudness over 400 ms blocks and says nothing of a shorter sound.
constexpr int meterBlockMs = 400;
// The limiter turns its gain down over 5 ms ahead of a peak (short enough not to duck the
// syllable before it, long enough not to click) and back up over about 80 ms.
constexpr int lookAheadMs = 5;
constexpr int releaseMs = 80;
// Levelling stops once within this of the target; the measurement itself is good to 0.1 LU.
constexpr double closeEnoughLu = 0.1;
constexpr int levellingRounds = 8;
// Flat tops lower than this (-30 dB of full scale) are not looked for: a faint sound's few
// sample values repeat by themselves.
constexpr int flatTopsFrom = 1036;

double decibels(double ratio)
{
    return ratio > 0 ? 20.0 * std::log10(ratio) : minusInfinity;
}

double ratioOf(double db)
{
    return std::pow(10.0, db / 20.0);
}

AppError silenceRefused()
{
    return AppError(QStringLiteral("В звуке одна тишина: выравнивать нечего. У задания остался прежний звук."));
}

QString meterMissing()
{
    return QStringLiteral("Громкость звука не измерить: не установлена библиотека libebur128 (пакет libebur128-1).");
}

// The first and last sample of the voice (see trimSilence), or -1 for a sound that is all quiet.
struct Span
{
    qsizetype first = -1;
    qsizetype last = -1;
};

Span voiceSpan(const MonoSound &sound)
{
    const QVector<qint16> &s = sound.samples;
    const qsizetype n = s.size();
    if (n == 0 || sound.rate <= 0)
        return {};
    const qsizetype piece = std::max<qsizetype>(1, qsizetype(sound.rate) * pieceMs / 1000);
    const qsizetype pieces = (n + piece - 1) / piece;
    std::vector<double> power(size_t(pieces), 0.0);
    double loudest = 0;
    for (qsizetype p = 0; p < pieces; ++p) {
        const qsizetype from = p * piece, to = std::min(n, from + piece);
        double sum = 0;
        for (qsizetype i = from; i < to; ++i)
            sum += double(s[i]) * s[i];
        power[size_t(p)] = sum / double(to - from);
        loudest = std::max(loudest, power[size_t(p)]);
    }
    const double floor = std::pow(ratioOf(emptyRoomDb) * fullScale, 2);
    const double threshold = std::max(floor, loudest * std::pow(10.0, -voiceBelowLoudestDb / 10.0));
    if (loudest < threshold)
        return {};
    // Within the first and last loud piece, the voice starts at its first sample as loud as the
    // piece's threshold; a piece that loud on average always has one.
    const auto loud = [&](qsizetype i) { return double(s[i]) * s[i] >= threshold; };
    Span span;
    for (qsizetype p = 0; p < pieces && span.first < 0; ++p) {
        if (power[size_t(p)] < threshold)
            continue;
        for (qsizetype i = p * piece; i < std::min(n, (p + 1) * piece); ++i) {
            if (loud(i)) {
                span.first = i;
                break;
            }
        }
    }
    for (qsizetype p = pieces - 1; p >= 0 && span.last < 0; --p) {
        if (power[size_t(p)] < threshold)
            continue;
        for (qsizetype i = std::min(n, (p + 1) * piece) - 1; i >= p * piece; --i) {
            if (loud(i)) {
                span.last = i;
                break;
            }
        }
    }
    return span;
}

int milliseconds(qsizetype samples, int rate)
{
    return rate > 0 ? int(qint64(samples) * 1000 / rate) : 0;
}

// Stretches of three samples or more in a row at the sound's own peak: a wave cut flat, at full
// scale where it was clipped, or lower when the clipped sound was made quieter since (levelling
// it does not smooth the flattened tops out). A single sample at the peak is just a peak.
int clippedRuns(const QVector<qint16> &s, int peak)
{
    if (peak < flatTopsFrom)
        return 0;
    int runs = 0, length = 0;
    for (qint16 v : s) {
        length = std::abs(int(v)) >= peak - 1 ? length + 1 : 0;
        if (length == 3)
            ++runs;
    }
    return runs;
}

class Meter
{
public:
    Meter(const Ebur128Api &api, int rate, int mode) : m_api(api), m_state(api.init(1, (unsigned long)rate, mode))
    {
        if (!m_state)
            throw AppError(QStringLiteral("Громкость звука не измерить: не хватило памяти."));
    }
    ~Meter() { m_api.destroy(&m_state); }
    Meter(const Meter &) = delete;
    Meter &operator=(const Meter &) = delete;

    void add(const QVector<qint16> &samples) { m_api.add_frames_short(m_state, samples.constData(), size_t(samples.size())); }
    double integrated()
    {
        double lufs = minusInfinity;
        if (m_api.loudness_global(m_state, &lufs) != EBUR128_SUCCESS || std::isnan(lufs))
            return minusInfinity;
        return lufs;
    }
    double truePeak()
    {
        double peak = 0;
        return m_api.true_peak(m_state, 0, &peak) == EBUR128_SUCCESS ? decibels(peak) : minusInfinity;
    }

private:
    const Ebur128Api &m_api;
    ebur128_state *m_state;
};

// The sound times `gainDb`, its peaks held under `limitDb` (of full scale) by a look-ahead
// limiter: the gain wanted at each sample is the least any sample within the look-ahead wants,
// recovers at the release rate, and is averaged over the look-ahead, so it has come down before
// each peak arrives and no sample ends over the limit.
QVector<qint16> gainAndLimit(const MonoSound &sound, double gainDb, double limitDb)
{
    const QVector<qint16> &in = sound.samples;
    const qsizetype n = in.size();
    const double gain = ratioOf(gainDb);
    const double limit = ratioOf(limitDb) * fullScale;
    std::vector<double> y(static_cast<size_t>(n));
    double peak = 0;
    for (qsizetype i = 0; i < n; ++i) {
        y[size_t(i)] = in[i] * gain;
        peak = std::max(peak, std::abs(y[size_t(i)]));
    }
    std::vector<double> envelope(static_cast<size_t>(n), 1.0);
    if (peak > limit) {
        const qsizetype ahead = std::max<qsizetype>(1, qsizetype(sound.rate) * lookAheadMs / 1000);
        std::vector<double> wanted(static_cast<size_t>(n));
        for (qsizetype i = 0; i < n; ++i)
            wanted[size_t(i)] = std::min(1.0, limit / std::max(std::abs(y[size_t(i)]), 1e-9));
        // The least wanted over [i, i + ahead), kept in a queue of rising minima.
        std::deque<qsizetype> minima;
        std::vector<double> held(static_cast<size_t>(n));
        qsizetype pushed = 0;
        for (qsizetype i = 0; i < n; ++i) {
            for (; pushed < std::min(n, i + ahead); ++pushed) {
                while (!minima.empty() && wanted[size_t(minima.back())] >= wanted[size_t(pushed)])
                    minima.pop_back();
                minima.push_back(pushed);
            }
            while (minima.front() < i)
                minima.pop_front();
            held[size_t(i)] = wanted[size_t(minima.front())];
        }
        const double recovery = std::exp(-1.0 / (double(sound.rate) * releaseMs / 1000.0));
        double g = 1.0;
        for (qsizetype i = 0; i < n; ++i) {
            g = std::min(held[size_t(i)], 1.0 - (1.0 - g) * recovery);
            held[size_t(i)] = g;
        }
        double sum = double(ahead); // the gain before the sound is 1
        for (qsizetype i = 0; i < n; ++i) {
            sum += held[size_t(i)] - (i >= ahead ? held[size_t(i - ahead)] : 1.0);
            envelope[size_t(i)] = std::min(sum / double(ahead), 1.0);
        }
    }
    QVector<qint16> out(n);
    for (qsizetype i = 0; i < n; ++i)
        out[i] = qint16(std::clamp(std::lrint(y[size_t(i)] * envelope[size_t(i)]), -32768L, 32767L));
    return out;
}

std::atomic<int> noteState{0}; // 0: nothing to say, 1: the meter was missing, 2: said

} // namespace

bool loudnessMeterAvailable()
{
    return ebur128Api() != nullptr;
}

Loudness measureLoudness(const MonoSound &sound, PeakMeasure peaks)
{
    const Ebur128Api *api = ebur128Api();
    if (!api)
        throw AppError(meterMissing());
    const QVector<qint16> &s = sound.samples;
    Loudness m;
    m.durationMs = milliseconds(s.size(), sound.rate);
    const Span voice = voiceSpan(sound);
    m.silent = voice.first < 0;
    m.leadingSilenceMs = m.silent ? m.durationMs : milliseconds(voice.first, sound.rate);
    m.trailingSilenceMs = m.silent ? 0 : milliseconds(s.size() - 1 - voice.last, sound.rate);
    int top = 0;
    for (qint16 v : s)
        top = std::max(top, std::abs(int(v)));
    m.samplePeak = decibels(top / fullScale);
    m.clippedRuns = clippedRuns(s, top);
    m.integrated = minusInfinity;
    m.truePeak = m.samplePeak;
    if (s.isEmpty() || sound.rate <= 0)
        return m;

    Meter meter(*api, sound.rate, peaks == PeakMeasure::True ? EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK : EBUR128_MODE_I);
    // The voice alone is measured: the meter leaves out the last piece of a sound that does not
    // fill its 400 ms block, which after a long silence may be the whole voice. A voice shorter
    // than the block is heard again and again until it fills one: the loudness of a sound
    // repeated is its own.
    const QVector<qint16> heard = m.silent ? s : s.mid(voice.first, voice.last + 1 - voice.first);
    const qsizetype block = qsizetype(sound.rate) * meterBlockMs / 1000;
    qsizetype added = 0;
    do {
        meter.add(heard);
        added += heard.size();
    } while (added < block);
    m.integrated = meter.integrated();
    if (peaks == PeakMeasure::True)
        m.truePeak = meter.truePeak();
    return m;
}

MonoSound trimSilence(const MonoSound &sound, int marginMs)
{
    const Span voice = voiceSpan(sound);
    if (voice.first < 0)
        return MonoSound{sound.rate, {}};
    const qsizetype margin = qsizetype(sound.rate) * marginMs / 1000;
    const qsizetype begin = std::max<qsizetype>(0, voice.first - margin);
    const qsizetype end = std::min<qsizetype>(sound.samples.size(), voice.last + 1 + margin);
    return MonoSound{sound.rate, sound.samples.mid(begin, end - begin)};
}

MonoSound levelSound(const MonoSound &sound)
{
    const MonoSound trimmed = trimSilence(sound);
    if (trimmed.samples.isEmpty())
        throw silenceRefused();
    const Loudness before = measureLoudness(trimmed);
    if (!std::isfinite(before.integrated))
        throw silenceRefused();
    if (before.nearSilent())
        throw AppError(QStringLiteral("Звук почти не слышен (%1 дБ ниже обычной громкости вопроса): если его усилить, "
                                      "вместо голоса будет слышен шум. Запишите вопрос громче или ближе к микрофону; "
                                      "у задания остался прежний звук.")
                           .arg(std::lround(targetLoudness - before.integrated)));

    // The gain that reaches the target, and the limiter's ceiling for the samples: each round
    // measures what came out and corrects both, the gain for what the limiter took away, the
    // ceiling for the peaks that fall between samples.
    double gainDb = targetLoudness - before.integrated;
    double limitDb = truePeakCeiling - 0.2;
    MonoSound best{sound.rate, {}};
    double bestMiss = std::numeric_limits<double>::infinity();
    for (int round = 0; round < levellingRounds; ++round) {
        const MonoSound out{sound.rate, gainAndLimit(trimmed, gainDb, limitDb)};
        const Loudness after = measureLoudness(out);
        const double over = after.truePeak - truePeakCeiling;
        const double miss = targetLoudness - after.integrated;
        if (over <= 0 && std::abs(miss) < bestMiss) {
            best = out;
            bestMiss = std::abs(miss);
        }
        if (over <= 0 && std::abs(miss) <= closeEnoughLu)
            break;
        if (over > 0)
            limitDb -= over + 0.05;
        if (std::isfinite(miss))
            gainDb = std::min(gainDb + miss, targetLoudness - nearSilentLoudness);
    }
    if (best.samples.isEmpty()) {
        // Never seen: the ceiling wins, by a plain gain that keeps the true peak under it.
        const double gain = std::min(targetLoudness - before.integrated, truePeakCeiling - 0.5 - before.truePeak);
        return MonoSound{sound.rate, gainAndLimit(trimmed, gain, 0.0)};
    }
    return best;
}

MonoSound levelQuestion(const MonoSound &sound)
{
    if (loudnessMeterAvailable())
        return levelSound(sound);
    int none = 0;
    noteState.compare_exchange_strong(none, 1);
    const MonoSound trimmed = trimSilence(sound);
    if (trimmed.samples.isEmpty())
        throw silenceRefused();
    return trimmed;
}

QString levellingNote()
{
    int missing = 1;
    if (!noteState.compare_exchange_strong(missing, 2))
        return {};
    return meterMissing()
        + QStringLiteral(" Звуки сохраняются как есть, только тишина по краям обрезается; громкость вопросов не выравнивается, "
                         "пока пакет не установлен.");
}

MonoSound monoSound(const wav::Sound &sound)
{
    MonoSound mono;
    mono.rate = sound.rate;
    const auto *s = reinterpret_cast<const qint16 *>(sound.samples.constData());
    const int channels = std::max(1, sound.channels);
    const qsizetype frames = sound.samples.size() / (2 * channels);
    mono.samples.resize(frames);
    for (qsizetype f = 0; f < frames; ++f) {
        int sum = 0;
        for (int c = 0; c < channels; ++c)
            sum += s[f * channels + c];
        mono.samples[f] = qint16(sum / channels);
    }
    return mono;
}

} // namespace edit
