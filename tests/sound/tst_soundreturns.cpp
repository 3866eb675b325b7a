// The voice player when the audio server goes away in the middle of a sound and comes back: the
// test audio server itself is stopped and started again, and the next sound after its return
// must reach a sink, with no call left hanging while it was gone. And when the server's default
// output changes, the next sound goes to the new one.
#include "sinkrecorder.h"
#include "sound/voiceplayer.h"
#include "tones.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>
#include <functional>

namespace {

bool serverAnswers()
{
    QProcess info;
    info.start(QStringLiteral("pactl"), {QStringLiteral("info")});
    return info.waitForFinished(3000) && info.exitStatus() == QProcess::NormalExit && info.exitCode() == 0;
}

QString serverPidFile()
{
    return QDir(qEnvironmentVariable("XDG_RUNTIME_DIR")).filePath(QStringLiteral("pulse/pid"));
}

// The running server's pid and the command line it was started with.
bool readServer(pid_t &pid, QStringList &command)
{
    QFile pidFile(serverPidFile());
    if (!pidFile.open(QIODevice::ReadOnly))
        return false;
    pid = pid_t(pidFile.readAll().trimmed().toInt());
    QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (pid <= 0 || !cmdline.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &arg : cmdline.readAll().split('\0'))
        if (!arg.isEmpty())
            command.append(QString::fromLocal8Bit(arg));
    return !command.isEmpty();
}

// A null sink loaded for one test and unloaded after it. Like the test command's sink, it has a
// recorder kept running from the start: a null sink nobody records renders ahead of the clock,
// and a sound played into it then comes out late, in one block.
class ExtraSink
{
public:
    explicit ExtraSink(const QString &name) : m_name(name)
    {
        QProcess load;
        load.start(QStringLiteral("pactl"), {QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                                             QStringLiteral("sink_name=") + name});
        if (load.waitForFinished(5000) && load.exitCode() == 0)
            m_module = QString::fromLatin1(load.readAllStandardOutput().trimmed());
        m_keeper.setStandardOutputFile(QProcess::nullDevice());
        m_keeper.start(QStringLiteral("parec"),
                       {QStringLiteral("--latency-msec=20"), QStringLiteral("--device=%1.monitor").arg(name)});
        m_keeper.waitForStarted(3000);
    }
    ~ExtraSink()
    {
        m_keeper.kill();
        m_keeper.waitForFinished(3000);
        if (!m_module.isEmpty())
            QProcess::execute(QStringLiteral("pactl"), {QStringLiteral("unload-module"), m_module});
    }
    bool loaded() const { return !m_module.isEmpty(); }
    QString name() const { return m_name; }

private:
    QString m_name;
    QString m_module;
    QProcess m_keeper;
};

bool setDefaultSink(const QString &name)
{
    return QProcess::execute(QStringLiteral("pactl"), {QStringLiteral("set-default-sink"), name}) == 0;
}

// Plays one question while both sinks are recorded; true when the tone was heard whole at
// `expected` only (a sink the server has just made may clip the very start of a sound).
bool heardOnlyAt(const ExtraSink &expected, const ExtraSink &other, const QString &dir, const std::function<void()> &play)
{
    SinkRecorder here(expected.name(), dir + QStringLiteral("/here.wav"));
    SinkRecorder there(other.name(), dir + QStringLiteral("/there.wav"));
    if (!here.start() || !there.start())
        return false;
    play();
    QThread::msleep(1500);
    const QList<tones::Segment> got = tones::findSegments(here.stop(), {1000});
    const QList<tones::Segment> elsewhere = tones::findSegments(there.stop(), {1000});
    qInfo("at %s: %s; at %s: %s", qPrintable(expected.name()), qPrintable(tones::describe(got)),
          qPrintable(other.name()), qPrintable(tones::describe(elsewhere)));
    return got.size() == 1 && got.first().lengthMs >= 400 && got.first().lengthMs <= 530 && elsewhere.isEmpty();
}

} // namespace

class TestSoundReturns : public QObject
{
    Q_OBJECT

private slots:
    void serverRestartedDuringASound()
    {
        VELGO_REQUIRE_SINK();
        QTemporaryDir dir;
        QVERIFY(tones::writeFile(dir.filePath(QStringLiteral("long.wav")), tones::toneWav(440, 2000)));
        QVERIFY(tones::writeFile(dir.filePath(QStringLiteral("short.wav")), tones::toneWav(1000, 500)));
        // While the server is gone, no client may start one of its own in its place.
        QVERIFY(tones::writeFile(dir.filePath(QStringLiteral("client.conf")), "autospawn = no\n"));
        qputenv("PULSE_CLIENTCONFIG", QFile::encodeName(dir.filePath(QStringLiteral("client.conf"))));
        QVERIFY(QDir::setCurrent(dir.path()));

        pid_t pid = 0;
        QStringList command;
        QVERIFY2(readServer(pid, command), qPrintable(serverPidFile()));

        VoicePlayer player;
        player.golos(QStringLiteral("long.wav"));
        QThread::msleep(300);

        // The server goes away in the middle of the sound.
        QCOMPARE(::kill(pid, SIGTERM), 0);
        QTRY_VERIFY_WITH_TIMEOUT(::kill(pid, 0) != 0, 5000);

        // A question while it is gone: silent, and back at once.
        QElapsedTimer timer;
        timer.start();
        player.golos(QStringLiteral("short.wav"));
        QVERIFY2(timer.elapsed() < 500, qPrintable(QString::number(timer.elapsed())));

        // The server comes back as it was started (PulseAudio goes to the background by itself,
        // PipeWire's PulseAudio service stays in front; neither holds this test's output).
        QProcess restart;
        restart.setProgram(command.first());
        restart.setArguments(command.mid(1));
        restart.setStandardOutputFile(QProcess::nullDevice());
        restart.setStandardErrorFile(QProcess::nullDevice());
        QVERIFY(restart.startDetached());
        QTRY_VERIFY_WITH_TIMEOUT(serverAnswers(), 5000);
        QProcess::execute(QStringLiteral("pactl"), {QStringLiteral("set-default-sink"), qEnvironmentVariable("VELGO_AUDIO_SINK")});
        // The tests after this one expect a recorder kept running on the main sink, as the
        // test command left it; it ends with the server.
        QProcess keeper;
        keeper.setProgram(QStringLiteral("parec"));
        keeper.setArguments({QStringLiteral("--latency-msec=20"),
                             QStringLiteral("--device=%1.monitor").arg(qEnvironmentVariable("VELGO_AUDIO_SINK"))});
        keeper.setStandardOutputFile(QProcess::nullDevice());
        keeper.setStandardErrorFile(QProcess::nullDevice());
        QVERIFY(keeper.startDetached());

        // The next question's sound reaches a sink.
        TestSink sink;
        QVERIFY(sink.open());
        SinkRecorder recorder(sink.name(), dir.filePath(QStringLiteral("back.wav")));
        QVERIFY(recorder.start());
        timer.restart();
        player.golos(QStringLiteral("short.wav"));
        QVERIFY2(timer.elapsed() < 500, qPrintable(QString::number(timer.elapsed())));
        QThread::msleep(800);
        const QList<tones::Segment> got = tones::findSegments(recorder.stop(), {440, 1000});
        QVERIFY2(got.size() == 1 && got.first().hz == 1000 && std::abs(got.first().lengthMs - 500) <= 30,
                 qPrintable(tones::describe(got)));
        qunsetenv("PULSE_CLIENTCONFIG");
    }

    // The default output changes between two questions: the next sound is heard at the new
    // default only, whether the player's connection has rested in between (as it does three
    // seconds after a sound) or is still open.
    void defaultOutputChanged_data()
    {
        QTest::addColumn<int>("waitMs");
        QTest::newRow("after the connection has rested") << 3500;
        QTest::newRow("while the connection is still open") << 0;
    }

    void defaultOutputChanged()
    {
        QFETCH(int, waitMs);
        VELGO_REQUIRE_SINK();
        QTemporaryDir dir;
        QVERIFY(tones::writeFile(dir.filePath(QStringLiteral("short.wav")), tones::toneWav(1000, 500)));
        QVERIFY(QDir::setCurrent(dir.path()));
        qunsetenv("PULSE_SINK"); // the player follows the server's default, as on a desktop
        const QString suffix = QString::number(QCoreApplication::applicationPid());
        ExtraSink first(QStringLiteral("velgo_first_") + suffix), second(QStringLiteral("velgo_second_") + suffix);
        QVERIFY(first.loaded() && second.loaded());
        QThread::msleep(300); // the recorders have started

        VoicePlayer player;
        auto question = [&] { player.golos(QStringLiteral("short.wav")); };
        QVERIFY(setDefaultSink(first.name()));
        QVERIFY(heardOnlyAt(first, second, dir.path(), question));

        QVERIFY(setDefaultSink(second.name()));
        QTest::qWait(waitMs);
        QCOMPARE(player.hasOpenSound(), waitMs == 0);
        QVERIFY(heardOnlyAt(second, first, dir.path(), question));

        setDefaultSink(qEnvironmentVariable("VELGO_AUDIO_SINK"));
    }
};

QTEST_GUILESS_MAIN(TestSoundReturns)
#include "tst_soundreturns.moc"
