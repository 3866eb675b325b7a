// The voice player in a process of its own: where neither an audio server nor ALSA's default
// device can be used every call returns promptly and says so (a missing or unreadable file says
// that instead), nothing crashes and the trouble takes one plain line of standard error;
// and the audio client's thread leaves Ctrl-C and SIGTERM to end the program.
#include "tones.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

class TestGolosProcess : public QObject
{
    Q_OBJECT

private slots:
    void noServer_data()
    {
        QTest::addColumn<QString>("server");
        QTest::newRow("nothing in the runtime folder") << QString();
        QTest::newRow("a server address that leads nowhere") << QStringLiteral("unix:/nonexistent/velgo/native");
    }

    void noServer()
    {
        QFETCH(QString, server);
        QTemporaryDir dir;
        QVERIFY(tones::writeFile(dir.filePath(QStringLiteral("tone.wav")), tones::toneWav(440, 500)));
        QVERIFY(tones::writeFile(dir.filePath(QStringLiteral("text.wav")), "not a sound\r\n"));
        QVERIFY(tones::writeFile(dir.filePath(QStringLiteral("client.conf")), "autospawn = no\n"));
        // A default device that does not exist, as on a machine without a sound card.
        QVERIFY(tones::writeFile(dir.filePath(QStringLiteral(".asoundrc")), "pcm.!default { type hw card 99 }\n"));

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"PULSE_SERVER", "VELGO_AUDIO_SINK"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
        env.insert(QStringLiteral("HOME"), dir.path());
        env.insert(QStringLiteral("PULSE_CLIENTCONFIG"), dir.filePath(QStringLiteral("client.conf")));
        if (!server.isEmpty())
            env.insert(QStringLiteral("PULSE_SERVER"), server);

        QProcess probe;
        probe.setProcessEnvironment(env);
        probe.setWorkingDirectory(dir.path());
        probe.start(QStringLiteral(GOLOS_PROBE), {QStringLiteral("tone.wav"), QStringLiteral("TONE.WAV"), QString(),
                                                  QStringLiteral("none.wav"), QStringLiteral("text.wav")});
        QVERIFY(probe.waitForFinished(10000));
        const QByteArray err = probe.readAllStandardError();
        QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
        QCOMPARE(probe.exitCode(), 0);
        const QList<QByteArray> calls = probe.readAllStandardOutput().trimmed().split('\n');
        QByteArrayList outcomes;
        for (const QByteArray &call : calls) {
            QVERIFY2(call.split(' ').first().toInt() < 500, call.constData());
            outcomes << call.split(' ').value(1);
        }
        // An empty name asks for nothing, so nothing went wrong.
        QCOMPARE(outcomes, (QByteArrayList{"no-output", "no-output", "played", "missing", "missing"}));
        // One plain line: what is missing for the pupil, not which library looked for what.
        QVERIFY2(err.count('\n') == 1, err.constData());
        QVERIFY2(err.contains("no audio server answers") && err.contains("ALSA's default device cannot be opened")
                     && err.contains("stay silent"),
                 err.constData());
        QVERIFY2(!err.contains(".so") && !err.contains("lib"), err.constData());
    }

    void signalsStillEnd_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("Ctrl-C") << int(SIGINT);
        QTest::newRow("SIGTERM") << int(SIGTERM);
    }

    // Signals go to the program's own thread, whose default is to end, not to the client's.
    void signalsStillEnd()
    {
        QFETCH(int, signal);
        QTemporaryDir dir;
        QVERIFY(tones::writeFile(dir.filePath(QStringLiteral("tone.wav")), tones::toneWav(440, 500)));
        QProcess probe;
        probe.setWorkingDirectory(dir.path());
        probe.start(QStringLiteral(GOLOS_PROBE), {QStringLiteral("tone.wav"), QStringLiteral("+10000")});
        QVERIFY(probe.waitForReadyRead(5000)); // the sound has started
        QElapsedTimer timer;
        timer.start();
        ::kill(pid_t(probe.processId()), signal);
        QVERIFY(probe.waitForFinished(3000));
        QCOMPARE(probe.exitStatus(), QProcess::CrashExit);
        QVERIFY(timer.elapsed() < 1000);
    }
};

QTEST_GUILESS_MAIN(TestGolosProcess)
#include "tst_golos_process.moc"
