#include "sinkrecorder.h"

#include "tones.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <csignal>

QString SinkRecorder::sink()
{
    return qEnvironmentVariable("VELGO_AUDIO_SINK");
}

SinkRecorder::SinkRecorder(QString wavPath) : m_path(std::move(wavPath)) {}

SinkRecorder::~SinkRecorder()
{
    if (m_recorder.state() != QProcess::NotRunning) {
        m_recorder.kill();
        m_recorder.waitForFinished(2000);
    }
}

bool SinkRecorder::start()
{
    m_recorder.setStandardOutputFile(QProcess::nullDevice());
    m_recorder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_recorder.start(QStringLiteral("parecord"),
                     {QStringLiteral("--latency-msec=20"), QStringLiteral("--device=%1.monitor").arg(sink()),
                      QStringLiteral("--file-format=wav"), QStringLiteral("--format=s16le"),
                      QStringLiteral("--rate=%1").arg(tones::kRate), QStringLiteral("--channels=1"), m_path});
    if (!m_recorder.waitForStarted(3000))
        return false;
    // The recorder connects to the server after it starts; give it time so that the first
    // sound of the test is not clipped.
    for (int i = 0; i < 100 && QFileInfo(m_path).size() < 44 + 4410; ++i)
        QThread::msleep(10);
    QThread::msleep(100);
    return m_recorder.state() == QProcess::Running;
}

QByteArray SinkRecorder::stop()
{
    // SIGINT, not SIGTERM: only then does parecord write the final sizes into the header.
    ::kill(pid_t(m_recorder.processId()), SIGINT);
    m_recorder.waitForFinished(3000);
    QFile f(m_path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
