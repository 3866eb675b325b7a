// Recording for real: the test's own null sink's monitor stands in for the microphone, a tone
// played into the sink is what the recorder hears, and it is found again in the saved WAV.
#include "teacher/editor/recorder.h"

#include "sinkrecorder.h"
#include "tones.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace edit;

class TestRecorder : public QObject
{
    Q_OBJECT

private slots:
    void toneRecordedAndTrimmed();
};

void TestRecorder::toneRecordedAndTrimmed()
{
    VELGO_REQUIRE_SINK();
    TestSink sink;
    QVERIFY(sink.open());
    // The sink's monitor is this process's default source, as a microphone would be.
    qputenv("PULSE_SOURCE", (sink.name() + QStringLiteral(".monitor")).toUtf8());

    QTemporaryDir tmp;
    const QString tone = tmp.filePath(QStringLiteral("tone.wav"));
    QVERIFY(tones::writeFile(tone, tones::toneWav(660, 800)));

    Recorder recorder;
    recorder.start();
    QTest::qWait(400);
    QProcess player;
    player.start(QStringLiteral("paplay"), {QStringLiteral("--device=") + sink.name(), tone});
    double loudest = 0;
    QElapsedTimer clock;
    clock.start();
    while (player.state() != QProcess::NotRunning && clock.elapsed() < 5000) {
        loudest = qMax(loudest, recorder.level());
        QTest::qWait(20);
    }
    QCOMPARE(player.exitCode(), 0);
    QTest::qWait(400);
    const MonoSound sound = recorder.stop();
    QVERIFY(!recorder.recording());

    // The level meter moved while the tone played.
    QVERIFY2(loudest > 0.2, qPrintable(QString::number(loudest)));
    const QList<tones::Segment> found = tones::findSegments(toWav(sound), {660});
    QVERIFY2(found.size() == 1 && found.first().hz == 660 && found.first().lengthMs > 650, qPrintable(tones::describe(found)));
    // The quiet before and after the tone was cut down to a short margin.
    QVERIFY2(sound.seconds() < 1.1, qPrintable(QString::number(sound.seconds())));
    QVERIFY2(found.first().startMs < 120, qPrintable(tones::describe(found)));
}

QTEST_GUILESS_MAIN(TestRecorder)
#include "tst_recorder.moc"
