// Levelling questions: tones and the synthesizer's speech, whispered, ordinary and shouted, after
// a long silence and clipped, all come out at the target loudness under the true-peak ceiling
// with the short margin kept at each end, as libebur128 itself measures the result (linked here
// directly, not through the editor's own wrapper); what holds no voice is refused; a whole
// lesson is levelled once and left alone the second time; and without the meter the editor
// still saves, trimmed only, and says so once.
#include "teacher/editor/lessonlevel.h"
#include "teacher/editor/loudness/ebur128lib.h"
#include "teacher/editor/loudness/loudness.h"
#include "teacher/editor/sound.h"
#include "teacher/editor/tasks.h"

#include "lessonfixture.h"
#include "platform/ioerror.h"
#include "sound/wavdecoder.h"
#include "tones.h"

#include <QTemporaryDir>
#include <QTest>

#include <ebur128.h>

#include <cmath>
#include <random>

using namespace edit;

Q_DECLARE_METATYPE(edit::MonoSound)

namespace {

constexpr int rate = 22050; // the synthesizer's

struct Reading
{
    double lufs = 0;
    double truePeak = 0;
};

Reading meter(const MonoSound &sound)
{
    ebur128_state *state = ebur128_init(1, (unsigned long)sound.rate, EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK);
    ebur128_add_frames_short(state, sound.samples.constData(), size_t(sound.samples.size()));
    Reading r;
    double peak = 0;
    ebur128_loudness_global(state, &r.lufs);
    ebur128_true_peak(state, 0, &peak);
    ebur128_destroy(&state);
    r.truePeak = 20 * std::log10(peak);
    return r;
}

// The sound made `lufs` loud by a plain gain; what goes over full scale is cut flat, and the
// gain is raised until the flattened sound is that loud all the same.
MonoSound scaledTo(const MonoSound &sound, double lufs)
{
    double gainDb = lufs - meter(sound).lufs;
    MonoSound out{sound.rate, sound.samples};
    for (int round = 0; round < 20; ++round) {
        const double gain = std::pow(10.0, gainDb / 20);
        for (qsizetype i = 0; i < out.samples.size(); ++i)
            out.samples[i] = qint16(std::clamp(std::lround(sound.samples[i] * gain), -32767L, 32767L));
        const double miss = lufs - meter(out).lufs;
        if (std::abs(miss) < 0.1)
            break;
        gainDb += miss;
    }
    return out;
}

MonoSound padded(const MonoSound &sound, int beforeMs, int afterMs)
{
    MonoSound out{sound.rate, QVector<qint16>(qsizetype(sound.rate) * beforeMs / 1000, 0)};
    out.samples += sound.samples;
    out.samples += QVector<qint16>(qsizetype(sound.rate) * afterMs / 1000, 0);
    return out;
}

const MonoSound &speech()
{
    static const MonoSound spoken = speak(QStringLiteral("Какое животное говорит мяу?"));
    return spoken;
}

// Samples before the first and after the last one louder than 1 % of the sound's peak: the
// quiet left at each end.
std::pair<qsizetype, qsizetype> quietEnds(const MonoSound &sound)
{
    int peak = 0;
    for (qint16 s : sound.samples)
        peak = std::max(peak, std::abs(int(s)));
    const auto loud = [peak](qint16 s) { return std::abs(int(s)) * 100 >= peak; };
    const auto first = std::find_if(sound.samples.cbegin(), sound.samples.cend(), loud);
    const auto last = std::find_if(sound.samples.crbegin(), sound.samples.crend(), loud);
    return {first - sound.samples.cbegin(), last - sound.samples.crbegin()};
}

} // namespace

class TestLoudness : public QObject
{
    Q_OBJECT

private slots:
    void levelled_data();
    void levelled();
    void refused_data();
    void refused();
    void measured();
    void lessonLevelledOnce();
    void withoutTheMeter();
};

void TestLoudness::levelled_data()
{
    QTest::addColumn<MonoSound>("voice");
    QTest::addColumn<double>("lufs");
    QTest::addColumn<int>("silenceMs");  // before the voice; 300 ms after it
    QTest::addColumn<int>("slack"); // samples of the margin: a tone starts on a sample, speech fades in
    const MonoSound tone{rate, tones::toneSamples(1000, 1500, 0.5, rate)};
    QTest::newRow("tone, whispered") << tone << -40.0 << 300 << 1;
    QTest::newRow("tone, ordinary") << tone << -20.0 << 300 << 1;
    QTest::newRow("tone, shouted") << tone << -3.0 << 300 << 1;
    QTest::newRow("tone after 2 s of silence") << tone << -20.0 << 2000 << 1;
    QTest::newRow("tone clipped flat") << MonoSound{rate, tones::toneSamples(1000, 1500, 3.0, rate)} << -1.0 << 300 << 1;
    QTest::newRow("speech, whispered") << speech() << -40.0 << 300 << 22;
    QTest::newRow("speech, ordinary") << speech() << -20.0 << 300 << 22;
    // Speech's peaks stand some 15 dB over its loudness: at -3 LUFS they are cut flat.
    QTest::newRow("speech, shouted and clipped") << speech() << -3.0 << 300 << 22;
    QTest::newRow("speech after 2 s of silence") << speech() << -20.0 << 2000 << 22;
}

void TestLoudness::levelled()
{
    QFETCH(MonoSound, voice);
    QFETCH(double, lufs);
    QFETCH(int, silenceMs);
    QFETCH(int, slack);
    const MonoSound input = scaledTo(padded(voice, silenceMs, 300), lufs);
    QVERIFY2(std::abs(meter(input).lufs - lufs) < 0.1, qPrintable(QString::number(meter(input).lufs)));
    const auto [quietBefore, quietAfter] = quietEnds(input);

    const MonoSound out = levelSound(input);
    const Reading r = meter(out);
    const QString seen = QStringLiteral("in %1 LUFS, out %2 LUFS, %3 dBTP").arg(meter(input).lufs).arg(r.lufs).arg(r.truePeak);
    QCOMPARE(out.rate, input.rate);
    QVERIFY2(std::abs(r.lufs - targetLoudness) <= 1.0, qPrintable(seen));
    QVERIFY2(r.truePeak <= truePeakCeiling, qPrintable(seen));
    // The limiter cuts no wave flat; a wave cut flat before stays so, however much quieter, and
    // the checker still tells the teacher to record it again.
    QCOMPARE(measureLoudness(out).clippedRuns, measureLoudness(input).clippedRuns);

    // The voice is all there, with the margin before and after it and no more.
    const qsizetype margin = qsizetype(rate) * silenceMarginMs / 1000;
    const auto [before, after] = quietEnds(out);
    QVERIFY2(std::abs(before - margin) <= slack, qPrintable(QStringLiteral("%1 samples before, %2 wanted").arg(before).arg(margin)));
    QVERIFY2(std::abs(after - margin) <= slack, qPrintable(QStringLiteral("%1 samples after, %2 wanted").arg(after).arg(margin)));
    const qsizetype voiceIn = input.samples.size() - quietBefore - quietAfter;
    QVERIFY2(std::abs(out.samples.size() - before - after - voiceIn) <= 2 * slack,
             qPrintable(QStringLiteral("%1 samples of voice, %2 before").arg(out.samples.size() - before - after).arg(voiceIn)));
}

void TestLoudness::refused_data()
{
    QTest::addColumn<MonoSound>("sound");
    QTest::addColumn<QString>("said");
    std::mt19937 random(7);
    std::normal_distribution<double> hiss(0, 10); // about -70 dB of full scale
    MonoSound room{rate, QVector<qint16>(rate * 2)};
    for (qint16 &s : room.samples)
        s = qint16(std::lround(hiss(random)));
    QTest::newRow("digital silence") << MonoSound{rate, QVector<qint16>(rate, 0)} << QStringLiteral("тишина");
    QTest::newRow("the room's hiss alone") << room << QStringLiteral("тишина");
    QTest::newRow("a voice far away") << padded(scaledTo(MonoSound{rate, tones::toneSamples(500, 1000, 0.5, rate)}, -56), 200, 200)
                                      << QStringLiteral("почти не слышен");
}

void TestLoudness::refused()
{
    QFETCH(MonoSound, sound);
    QFETCH(QString, said);
    for (const auto &level : {levelSound, levelQuestion}) {
        try {
            level(sound);
            QFAIL("levelled");
        } catch (const AppError &e) {
            QVERIFY2(e.message().contains(said), qPrintable(e.message()));
        }
    }
}

// The editor's own measurement agrees with the meter's and reads the samples right.
void TestLoudness::measured()
{
    QVector<qint16> samples(rate / 2, 0);                           // 500 ms of silence
    samples += tones::toneSamples(1000, 1000, 0.5, rate);          // a second of tone
    samples += tones::toneSamples(1000, 20, 2.0, rate);            // 20 ms driven into the ceiling
    samples += QVector<qint16>(rate / 4, 0);                       // 250 ms of silence
    const MonoSound sound{rate, samples};
    const Loudness m = measureLoudness(sound);
    // The voice's loudness, the silence around it left out.
    const Reading voice = meter(MonoSound{rate, samples.mid(rate / 2, rate + rate / 50)});
    QVERIFY2(std::abs(m.integrated - voice.lufs) < 0.05, qPrintable(QString::number(m.integrated)));
    QVERIFY2(std::abs(m.truePeak - voice.truePeak) < 0.01, qPrintable(QString::number(m.truePeak)));
    QVERIFY2(std::abs(m.durationMs - 1770) <= 1, qPrintable(QString::number(m.durationMs)));
    QVERIFY2(std::abs(m.leadingSilenceMs - 500) <= 1, qPrintable(QString::number(m.leadingSilenceMs)));
    QVERIFY2(std::abs(m.trailingSilenceMs - 250) <= 1, qPrintable(QString::number(m.trailingSilenceMs)));
    QCOMPARE(m.clippedRuns, 40); // a flat top and a flat bottom in each of its twenty periods
    QVERIFY(!m.silent && !m.nearSilent());
    QCOMPARE(measureLoudness(MonoSound{rate, tones::toneSamples(1000, 1000, 1.0, rate)}).clippedRuns, 0);
    // Cut flat, then made quieter: still a cut wave.
    QVector<qint16> quieter = samples;
    for (qint16 &s : quieter)
        s = qint16(s / 4);
    QCOMPARE(measureLoudness(MonoSound{rate, quieter}).clippedRuns, 40);

    // Shorter than the meter's 400 ms: measured as if repeated, not as silence.
    const MonoSound blip{rate, tones::toneSamples(1000, 100, 0.5, rate)};
    QVERIFY2(std::abs(measureLoudness(blip).integrated - meter(MonoSound{rate, tones::toneSamples(1000, 1000, 0.5, rate)}).lufs) < 0.5,
             qPrintable(QString::number(measureLoudness(blip).integrated)));
}

void TestLoudness::lessonLevelledOnce()
{
    QTemporaryDir dir;
    const QString lesson = dir.filePath(QStringLiteral("Урок"));
    const MonoSound tone{rate, tones::toneSamples(700, 1200, 0.5, rate)};
    const double loudness[] = {-35, -16, -8, -26};
    for (int n = 1; n <= 4; ++n) {
        writeLines(QDir(lesson).filePath(QStringLiteral("%1.txt").arg(n)), {QStringLiteral("слово%1").arg(n)});
        writeBytes(QDir(lesson).filePath(QStringLiteral("%1.wav").arg(n)), toWav(padded(scaledTo(tone, loudness[n - 1]), 1500, 100)));
    }
    writeBytes(QDir(lesson).filePath(QStringLiteral("4.wav")), toWav(MonoSound{rate, QVector<qint16>(rate, 0)}));
    writeLines(QDir(lesson).filePath(QStringLiteral("5.txt")), {QStringLiteral("слово5")}); // no sound
    // A sound file of 4 GB (sparse) is not read at all.
    writeLines(QDir(lesson).filePath(QStringLiteral("6.txt")), {QStringLiteral("слово6")});
    writeBytes(QDir(lesson).filePath(QStringLiteral("6.wav")), {});
    QVERIFY(QFile(QDir(lesson).filePath(QStringLiteral("6.wav"))).resize(qint64(4) << 30));

    LessonTasks tasks(lesson);
    const LessonLevelling first = levelLessonSounds(tasks);
    // Every sound with a voice is written, even the one at the right loudness: its silence goes.
    QCOMPARE(first.sounds.keys(), (QList<int>{1, 2, 3}));
    QCOMPARE(first.leftAlone.size(), 3);
    QCOMPARE(first.leftAlone.at(0).task, 4);
    QVERIFY2(first.leftAlone.at(0).why.contains(QStringLiteral("тишина")), qPrintable(first.leftAlone.at(0).why));
    QCOMPARE(first.leftAlone.at(1).task, 5);
    QCOMPARE(first.leftAlone.at(2).task, 6);
    QVERIFY2(first.leftAlone.at(2).why.contains(QStringLiteral("слишком велик (4 ГБ)")), qPrintable(first.leftAlone.at(2).why));
    for (int n = 1; n <= 3; ++n) {
        const std::optional<wav::Sound> back = wav::decode(tasks.soundFile(n));
        QVERIFY(back);
        QCOMPARE(back->channels, 1);
        const Reading r = meter(monoSound(*back));
        QVERIFY2(std::abs(r.lufs - targetLoudness) <= 1.0 && r.truePeak <= truePeakCeiling, qPrintable(QString::number(r.lufs)));
    }

    // Levelled once, the lesson is left as it is.
    const LessonLevelling second = levelLesson(lesson);
    QVERIFY(second.sounds.isEmpty());
    QCOMPARE(second.alreadyLevel, 3);
    QVERIFY2(first.summary().contains(QStringLiteral("Изменено вопросов: 3, уже были нужной громкости: 0.")), qPrintable(first.summary()));
}

// Last: it points the loader at a library that is not there.
void TestLoudness::withoutTheMeter()
{
    setEbur128LibraryFile(QStringLiteral("/nonexistent/libebur128.so.1"));
    const MonoSound input = padded(MonoSound{rate, tones::toneSamples(1000, 500, 0.1, rate)}, 1000, 1000);
    QVERIFY(!loudnessMeterAvailable());
    QVERIFY_THROWS_EXCEPTION(AppError, measureLoudness(input));
    QVERIFY_THROWS_EXCEPTION(AppError, levelLesson(QDir::tempPath()));

    // The editor still saves the sound, trimmed only, and says why once.
    const MonoSound saved = levelQuestion(input);
    QCOMPARE(saved.samples, trimSilence(input).samples);
    const QString note = levellingNote();
    QVERIFY2(note.contains(QStringLiteral("libebur128")), qPrintable(note));
    levelQuestion(input);
    QCOMPARE(levellingNote(), QString());

    setEbur128LibraryFile(QString());
    QVERIFY(loudnessMeterAvailable());
}

QTEST_GUILESS_MAIN(TestLoudness)
#include "tst_loudness.moc"
