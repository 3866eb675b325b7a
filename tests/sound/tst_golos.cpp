// The voice player heard on a real audio server: what reaches the sink after each sequence of
// calls, and how the player comes back once a server appears.
#include "sinkrecorder.h"
#include "sound/voiceplayer.h"
#include "tones.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

namespace {

constexpr int kLongHz = 440;  // "long.wav", 2000 ms
constexpr int kShortHz = 1000; // "short.wav", 500 ms

struct Heard
{
    int hz;
    int ms;
};

// A folder with the test sounds and the broken files; the player looks them up from here.
class SoundFolder
{
public:
    SoundFolder()
    {
        QDir(m_dir.path()).mkdir(QStringLiteral("Sub"));
        const QByteArray shortTone = tones::toneWav(kShortHz, 500);
        tones::writeFile(path("long.wav"), tones::toneWav(kLongHz, 2000));
        tones::writeFile(path("short.wav"), shortTone);
        tones::writeFile(path("Sub/Short.wav"), shortTone);
        tones::writeFile(path("text.wav"), "This is a line of text, not a sound.\r\n");
        tones::writeFile(path("empty.wav"), {});
        // Cut off inside the format chunk.
        tones::writeFile(path("truncated.wav"), shortTone.left(30));
    }
    QString path(const char *name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    QString dir() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

// Runs the player through `steps`: a number blocks this thread for that many milliseconds, any
// other text is handed to golos as it stands (names are relative to the current folder).
void play(VoicePlayer &player, const QStringList &steps)
{
    for (const QString &step : steps) {
        bool isPause = false;
        const int ms = step.toInt(&isPause);
        if (isPause)
            QThread::msleep(ms);
        else
            player.golos(step);
    }
}

QByteArray record(const QString &sink, const QString &wavPath, const std::function<void()> &calls)
{
    SinkRecorder recorder(sink, wavPath);
    if (!recorder.start())
        return {};
    calls();
    return recorder.stop();
}

} // namespace

Q_DECLARE_METATYPE(QList<Heard>)

class TestGolos : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        VELGO_REQUIRE_SINK();
        QVERIFY(m_sink.open());
        QVERIFY(QDir::setCurrent(m_folder.dir()));
    }

    void heard_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QList<Heard>>("expected");
        QTest::addColumn<int>("toleranceMs");
        QTest::addColumn<bool>("leftOpen");

        QTest::newRow("one sound in full through a blocking pause")
            << QStringList{"long.wav", "2000"} << QList<Heard>{{kLongHz, 2000}} << 30 << true;
        QTest::newRow("a second call cuts the first off")
            << QStringList{"long.wav", "300", "short.wav"} << QList<Heard>{{kLongHz, 300}, {kShortHz, 500}} << 70 << true;
        QTest::newRow("the same file twice restarts it")
            << QStringList{"long.wav", "500", "long.wav"} << QList<Heard>{{kLongHz, 2500}} << 70 << true;
        QTest::newRow("a missing file leaves silence")
            << QStringList{"long.wav", "300", "missing.wav"} << QList<Heard>{{kLongHz, 300}} << 70 << false;
        QTest::newRow("an empty name lets the sound go on")
            << QStringList{"long.wav", "300", ""} << QList<Heard>{{kLongHz, 2000}} << 30 << true;
        QTest::newRow("letter case and backslashes in the name")
            << QStringList{"SUB\\SHORT.WAV"} << QList<Heard>{{kShortHz, 500}} << 30 << true;
        for (const char *bad : {"text.wav", "empty.wav", "truncated.wav"}) {
            QTest::newRow(bad) << QStringList{"long.wav", "300", bad} << QList<Heard>{{kLongHz, 300}} << 70 << false;
        }
    }

    void heard()
    {
        QFETCH(QStringList, steps);
        QFETCH(QList<Heard>, expected);
        QFETCH(int, toleranceMs);
        QFETCH(bool, leftOpen);

        VoicePlayer player;
        const QByteArray wav = record(m_sink.name(), m_out.filePath(QStringLiteral("heard.wav")), [&] {
            play(player, steps);
            QThread::msleep(2300); // room for the last sound to finish
        });
        const QList<tones::Segment> got = tones::findSegments(wav, {kLongHz, kShortHz});
        const QString what = tones::describe(got);
        qInfo("%s", qPrintable(what));
        QVERIFY2(got.size() == expected.size(), qPrintable(what));
        for (qsizetype i = 0; i < got.size(); ++i) {
            QVERIFY2(got.at(i).hz == expected.at(i).hz, qPrintable(what));
            QVERIFY2(std::abs(got.at(i).lengthMs - expected.at(i).ms) <= toleranceMs, qPrintable(what));
        }
        QCOMPARE(player.hasOpenSound(), leftOpen);
    }

    // Without a server the call costs little and plays nothing here (or on ALSA's device,
    // tests/sound/tst_alsa.cpp); once one is reachable, the next call opens it and is heard.
    void comesBackWithTheServer()
    {
        const QByteArray runtimeDir = qgetenv("XDG_RUNTIME_DIR");
        const QByteArray pulseServer = qgetenv("PULSE_SERVER");
        QTemporaryDir nowhere;
        QVERIFY(tones::writeFile(nowhere.filePath(QStringLiteral("client.conf")), "autospawn = no\n"));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(nowhere.path()));
        qputenv("PULSE_CLIENTCONFIG", QFile::encodeName(nowhere.filePath(QStringLiteral("client.conf"))));
        qunsetenv("PULSE_SERVER");

        VoicePlayer player;
        QElapsedTimer timer;
        timer.start();
        player.golos(QStringLiteral("short.wav"));
        QVERIFY2(timer.elapsed() < 500, qPrintable(QString::number(timer.elapsed())));

        qputenv("XDG_RUNTIME_DIR", runtimeDir);
        if (!pulseServer.isEmpty())
            qputenv("PULSE_SERVER", pulseServer);
        qunsetenv("PULSE_CLIENTCONFIG");

        const QByteArray wav = record(m_sink.name(), m_out.filePath(QStringLiteral("back.wav")), [&] {
            player.golos(QStringLiteral("short.wav"));
            QThread::msleep(800);
        });
        const QList<tones::Segment> got = tones::findSegments(wav, {kLongHz, kShortHz});
        QVERIFY2(got.size() == 1 && got.first().hz == kShortHz && std::abs(got.first().lengthMs - 500) <= 30,
                 qPrintable(tones::describe(got)));
    }

private:
    TestSink m_sink;
    SoundFolder m_folder;
    QTemporaryDir m_out;
};

QTEST_GUILESS_MAIN(TestGolos)
#include "tst_golos.moc"
