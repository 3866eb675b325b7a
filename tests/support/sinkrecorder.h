// Listening to the test audio server (VELGO_AUDIO_SINK, started by scripts/pulse.sh): a null
// sink of a test's own, and recordings of what reached it as WAV files.
#pragma once

#include <QProcess>
#include <QString>

// A null sink that only this test process plays to (PULSE_SINK points its streams there), so
// sounds of tests running beside it never reach its recordings.
class TestSink
{
public:
    // Whether the test audio server is running.
    static bool serverAvailable();

    TestSink();
    ~TestSink();
    TestSink(const TestSink &) = delete;
    TestSink &operator=(const TestSink &) = delete;

    // Sets the sink up and makes it this process's default; false if the server refused.
    bool open();
    QString name() const { return m_name; }

private:
    QString m_name;
    QString m_module;
    QProcess m_keepInStep;
};

class SinkRecorder
{
public:
    SinkRecorder(const QString &sink, QString wavPath);
    ~SinkRecorder();

    // Starts recording and returns once the recorder is capturing; false if it did not start.
    bool start();
    // Stops it so that it finishes the WAV header, and returns the recording.
    QByteArray stop();

private:
    QString m_sink;
    QString m_path;
    QProcess m_recorder;
};

// Audio tests need a real server: under CI its absence is a failure, elsewhere a skip.
#define VELGO_REQUIRE_SINK()                                                                           \
    do {                                                                                               \
        if (!TestSink::serverAvailable()) {                                                            \
            if (qEnvironmentVariable("CI") == QLatin1String("true"))                                   \
                QFAIL("VELGO_AUDIO_SINK is not set: start the test audio server (scripts/pulse.sh)"); \
            QSKIP("VELGO_AUDIO_SINK is not set: no audio server to listen to");                       \
        }                                                                                              \
    } while (false)
