// Records what reaches the test audio server's sink (named by VELGO_AUDIO_SINK, started by
// scripts/pulse.sh) into a WAV file, so a test can hear what the player really played.
#pragma once

#include <QProcess>
#include <QString>

class SinkRecorder
{
public:
    // The sink to listen to; empty when no test audio server was started.
    static QString sink();

    explicit SinkRecorder(QString wavPath);
    ~SinkRecorder();

    // Starts recording and returns once the recorder is capturing; false if it did not start.
    bool start();
    // Stops it so that it finishes the WAV header, and returns the recording.
    QByteArray stop();

private:
    QString m_path;
    QProcess m_recorder;
};

// Audio tests need a real server: under CI its absence is a failure, elsewhere a skip.
#define VELGO_REQUIRE_SINK()                                                                             \
    do {                                                                                                 \
        if (SinkRecorder::sink().isEmpty()) {                                                            \
            if (qEnvironmentVariable("CI") == QLatin1String("true"))                                     \
                QFAIL("VELGO_AUDIO_SINK is not set: start the test audio server (scripts/pulse.sh)");   \
            QSKIP("VELGO_AUDIO_SINK is not set: no audio server to listen to");                         \
        }                                                                                                \
    } while (false)
