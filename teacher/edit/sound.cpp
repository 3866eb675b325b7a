/*
 * Turns audio files into 16-bit mono samples and back into WAV bytes. importSound reads what
 * libsndfile can open and mixes its channels into one, trimSilence cuts off the quiet ends, peak
 * gives the loudest level, and toWav packs the samples behind a 44-byte header in memory. The
 * sample rate travels with the samples in Sound and is never converted.
 */
#include "teacher/edit/sound.h"

#include "platform/ioerror.h"

#include <QFile>
#include <QtEndian>

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace edit {

int Sound::peak() const
{
    int top = 0;
    for (qint16 s : samples)
        top = std::max(top, std::abs(int(s)));
    // The int cast lets abs(-32768) give 32768, one more than a qint16 holds, so the result is
    // capped at 32767.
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

QByteArray toWav(const Sound &sound)
{
    const quint32 dataBytes = quint32(sound.samples.size()) * 2;
    QByteArray out;
    out.reserve(int(44 + dataBytes));
    out.append("RIFF");
    // The RIFF size leaves out its own first 8 bytes: 44 header bytes minus 8 is 36, plus the
    // samples.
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

Sound trimSilence(const Sound &sound, int threshold, int marginMs)
{
    const auto loud = [threshold](qint16 s) { return std::abs(int(s)) >= threshold; };
    const auto first = std::find_if(sound.samples.begin(), sound.samples.end(), loud);
    if (first == sound.samples.end())
        return Sound{sound.rate, {}};
    // Searching backwards, rend() - last is the index just past the last loud sample: for {0, 0,
    // 9, 0}, threshold 5 and no margin, begin is 2 and end is 3, so one sample stays.
    const auto last = std::find_if(sound.samples.rbegin(), sound.samples.rend(), loud);
    const qsizetype margin = qsizetype(sound.rate) * marginMs / 1000;
    const qsizetype begin = std::max<qsizetype>(0, (first - sound.samples.begin()) - margin);
    const qsizetype end = std::min<qsizetype>(sound.samples.size(), (sound.samples.rend() - last) + margin);
    return Sound{sound.rate, sound.samples.mid(begin, end - begin)};
}

Sound importSound(const QString &path)
{
    SF_INFO info{};
    SNDFILE *file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (!file)
        throw AppError(QStringLiteral("Этот файл не удалось прочитать как звук (подходят WAV, FLAC, OGG, MP3): %1")
                           .arg(QString::fromLocal8Bit(sf_strerror(nullptr))));
    // Float samples in -1..1 whatever the file holds; a float file louder than that is clipped.
    sf_command(file, SFC_SET_SCALE_FLOAT_INT_READ, nullptr, SF_TRUE);
    Sound sound;
    sound.rate = info.samplerate;
    const int channels = std::max(1, info.channels);
    std::vector<float> block(size_t(4096) * size_t(channels));
    for (;;) {
        const sf_count_t frames = sf_readf_float(file, block.data(), 4096);
        if (frames <= 0)
            break;
        for (sf_count_t f = 0; f < frames; ++f) {
            double sum = 0;
            for (int c = 0; c < channels; ++c)
                sum += block[size_t(f) * size_t(channels) + size_t(c)];
            // Dividing by the channel count keeps the mix at the level of its sources: 0.5 and 1.0
            // give 0.75, stored as 24575.
            const double mono = std::clamp(sum / channels, -1.0, 1.0);
            sound.samples.append(qint16(std::lround(mono * 32767.0)));
        }
    }
    sf_close(file);
    if (sound.samples.isEmpty() || sound.rate <= 0)
        throw AppError(QStringLiteral("В этом звуковом файле нет звука."));
    return sound;
}

} // namespace edit
