// The voice player where no audio server answers: the sound goes to ALSA's default device
// (here ALSA's file plugin, which writes what it is given to a WAV file), the trouble takes one
// plain line of standard error, and the next sound after a server has appeared is heard there.
#include "sinkrecorder.h"
#include "tones.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A folder that is the player's home, runtime folder and current folder: a home whose ALSA
// configuration makes the default device write to "device.wav", and a server address in the
// folder that leads nowhere until a test links it to the real server.
class AlsaHome
{
public:
    AlsaHome()
    {
        tones::writeFile(path("low.wav"), tones::toneWav(440, 500));
        tones::writeFile(path("high.wav"), tones::toneWav(1000, 500));
        tones::writeFile(path("client.conf"), "autospawn = no\n");
        tones::writeFile(path(".asoundrc"), QStringLiteral("pcm.!default {\n"
                                                           "  type file\n"
                                                           "  slave.pcm \"null\"\n"
                                                           "  file \"%1\"\n"
                                                           "  format \"wav\"\n"
                                                           "}\n")
                                                .arg(path("device.wav"))
                                                .toUtf8());
    }
    QString path(const char *name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    // The player started on `sounds` (as golos_probe takes them) in this folder.
    void start(QProcess &probe, const QStringList &sounds) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), m_dir.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.path());
        env.insert(QStringLiteral("PULSE_CLIENTCONFIG"), path("client.conf"));
        env.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + path("native"));
        probe.setProcessEnvironment(env);
        probe.setWorkingDirectory(m_dir.path());
        probe.start(QStringLiteral(GOLOS_PROBE), sounds);
    }

    QByteArray device() const
    {
        QFile file(path("device.wav"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    QTemporaryDir m_dir;
};

bool oneTone(const QByteArray &wav, int hz, int ms)
{
    const QList<tones::Segment> got = tones::findSegments(wav, {440, 1000});
    qInfo("%s", qPrintable(tones::describe(got)));
    return got.size() == 1 && got.first().hz == hz && std::abs(got.first().lengthMs - ms) <= 30;
}

} // namespace

class TestAlsa : public QObject
{
    Q_OBJECT

private slots:
    void noServerPlaysOnTheDevice()
    {
        AlsaHome home;
        QProcess probe;
        home.start(probe, {QStringLiteral("low.wav"), QStringLiteral("+1500"), QStringLiteral("low.wav"),
                           QStringLiteral("+1500")});
        QVERIFY(probe.waitForFinished(10000));
        QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
        QCOMPARE(probe.exitCode(), 0);
        for (const QByteArray &call : probe.readAllStandardOutput().trimmed().split('\n')) {
            QVERIFY2(call.split(' ').first().toInt() < 500, call.constData());
            QVERIFY2(call.endsWith(" played"), call.constData()); // the device counts as heard
        }
        // Said once, in plain words, though two sounds went that way.
        const QByteArray err = probe.readAllStandardError();
        QVERIFY2(err.count('\n') == 1, err.constData());
        QVERIFY2(err.contains("no audio server answers") && err.contains("ALSA's default device"), err.constData());
        // The device was opened for each sound; the file holds the last.
        QVERIFY(oneTone(home.device(), 440, 500));
    }

    // The server appears while the player is waiting: the next sound is heard there, not on
    // the device.
    void backToTheServer()
    {
        VELGO_REQUIRE_SINK();
        TestSink sink;
        QVERIFY(sink.open());
        AlsaHome home;
        QProcess probe;
        home.start(probe, {QStringLiteral("low.wav"), QStringLiteral("+1500"), QStringLiteral("high.wav"),
                           QStringLiteral("+1000")});
        QVERIFY(probe.waitForReadyRead(5000)); // the first sound has gone to the device
        const QString server = qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/pulse/native");
        QVERIFY2(QFile::link(server, home.path("native")), qPrintable(server));
        SinkRecorder recorder(sink.name(), home.path("heard.wav"));
        QVERIFY(recorder.start());
        QVERIFY(probe.waitForFinished(10000));
        QCOMPARE(probe.exitCode(), 0);
        QVERIFY(oneTone(recorder.stop(), 1000, 500));
        QVERIFY(oneTone(home.device(), 440, 500));
    }
};

QTEST_GUILESS_MAIN(TestAlsa)
#include "tst_alsa.moc"
