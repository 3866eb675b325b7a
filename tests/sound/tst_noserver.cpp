// The voice player where no audio server can be reached: every call returns promptly, nothing
// crashes, and the trouble is told in at most one line on standard error.
#include "tones.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Each data row runs golos_probe as a child in a fresh temporary folder, so the altered
// environment never touches the test process itself.
class TestNoServer : public QObject
{
    Q_OBJECT

private slots:
    void noServer_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::newRow("driver chosen by SDL_AUDIODRIVER") << QStringLiteral("pulseaudio");
        QTest::newRow("our own choice of drivers") << QString();
    }

    void noServer()
    {
        QFETCH(QString, driver);
        QTemporaryDir dir;
        QVERIFY(tones::writeFile(dir.filePath(QStringLiteral("tone.wav")), tones::toneWav(440, 500)));
        // Without this the PulseAudio client library could start a server of its own, and the case
        // would no longer be serverless.
        QVERIFY(tones::writeFile(dir.filePath(QStringLiteral("client.conf")), "autospawn = no\n"));

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The copied environment may name a running test server or a driver; either would leak
        // into the child.
        for (const char *name : {"PULSE_SERVER", "VELGO_AUDIO_SINK", "SDL_AUDIODRIVER"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
        env.insert(QStringLiteral("HOME"), dir.path());
        env.insert(QStringLiteral("PULSE_CLIENTCONFIG"), dir.filePath(QStringLiteral("client.conf")));
        // An empty driver leaves the variable removed, even if the caller had set it.
        if (!driver.isEmpty())
            env.insert(QStringLiteral("SDL_AUDIODRIVER"), driver);

        QProcess probe;
        probe.setProcessEnvironment(env);
        probe.setWorkingDirectory(dir.path());
        // The null QString arrives as an empty argument, which the probe still passes to golos, so
        // three arguments give three output lines.
        probe.start(QStringLiteral(GOLOS_PROBE), {QStringLiteral("tone.wav"), QStringLiteral("TONE.WAV"), QString()});
        QVERIFY(probe.waitForFinished(10000));
        const QByteArray err = probe.readAllStandardError();
        // Checked first because exitCode means nothing after a crash.
        QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
        QCOMPARE(probe.exitCode(), 0);
        const QList<QByteArray> times = probe.readAllStandardOutput().trimmed().split('\n');
        QCOMPARE(times.size(), 3);
        for (const QByteArray &ms : times)
            QVERIFY2(ms.toInt() < 500, ms.constData());
        QVERIFY2(err.count('\n') <= 1, err.constData());
    }
};

QTEST_GUILESS_MAIN(TestNoServer)
#include "tst_noserver.moc"
