// Test sounds and what became of them: WAV tones written for a test, and the stretches of each
// tone found again in a recording of the audio sink.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVector>

namespace tones {

constexpr int kRate = 44100;

// A 16-bit mono sine tone at half of full scale.
QByteArray toneWav(int hz, int ms);
bool writeFile(const QString &path, const QByteArray &bytes);
// A sine tone's samples at `amplitude` of full scale; above 1 the wave is cut flat at full scale,
// as an overdriven microphone does.
QVector<qint16> toneSamples(int hz, int ms, double amplitude, int rate = kRate);
// Samples as a 16-bit mono PCM WAV file.
QByteArray monoWav(const QVector<qint16> &samples, int rate = kRate);
// A 440 Hz tone at half of full scale in each of `channels`, written through libsndfile in
// `format` (SF_FORMAT_WAV | SF_FORMAT_PCM_16, SF_FORMAT_FLAC | ..., and so on).
bool writeToneFile(const QString &path, int format, int rate, int channels, double seconds);

// One unbroken stretch of a tone in a recording; hz is the tone it matched, 0 for a sound that
// matched none of them.
struct Segment
{
    int hz = 0;
    int startMs = 0;
    int lengthMs = 0;
};

// Reads a 16-bit PCM WAV (the first channel) and splits it into 10 ms windows, each silent or
// matched to the nearest of `known` by its zero crossings; runs shorter than 30 ms are taken as
// the blur where one sound gives way to another and are left out, and runs of one tone at most
// 60 ms apart are joined (a gap over 20 ms, a dropout, not counted in the length).
QList<Segment> findSegments(const QByteArray &wav, const QList<int> &known);
QString describe(const QList<Segment> &segments);

} // namespace tones
