#include "sinkrecorder.h"

#include "tones.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <csignal>

namespace {

QStringList monitorArgs(const QString &sink)
{
    return {QStringLiteral("--latency-msec=20"), QStringLiteral("--device=%1.monitor").arg(sink),
            QStringLiteral("--format=s16le"), QStringLiteral("--rate=%1").arg(tones::kRate),
            QStringLiteral("--channels=1")};
}

void finish(QProcess &process)
{
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(2000);
    }
}

} // namespace

bool TestSink::serverAvailable()
{
    return !qEnvironmentVariableIsEmpty("VELGO_AUDIO_SINK");
}

TestSink::TestSink() : m_name(QStringLiteral("velgo_test_%1").arg(QCoreApplication::applicationPid())) {}

TestSink::~TestSink()
{
    finish(m_keepInStep);
    if (!m_module.isEmpty())
        QProcess::execute(QStringLiteral("pactl"), {QStringLiteral("unload-module"), m_module});
}

bool TestSink::open()
{
    QProcess load;
    load.start(QStringLiteral("pactl"), {QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                                         QStringLiteral("sink_name=%1").arg(m_name)});
    if (!load.waitForFinished(5000) || load.exitCode() != 0)
        return false;
    m_module = QString::fromLatin1(load.readAllStandardOutput().trimmed());
    qputenv("PULSE_SINK", m_name.toLatin1());
    // An idle null sink renders up to 2 s ahead and a new recorder loses that much at its start;
    // one recorder kept running from here on keeps later recordings in step with the clock.
    m_keepInStep.setStandardOutputFile(QProcess::nullDevice());
    m_keepInStep.start(QStringLiteral("parec"), monitorArgs(m_name));
    if (!m_keepInStep.waitForStarted(3000))
        return false;
    QThread::msleep(2100);
    return true;
}

SinkRecorder::SinkRecorder(const QString &sink, QString wavPath) : m_sink(sink), m_path(std::move(wavPath)) {}

SinkRecorder::~SinkRecorder()
{
    finish(m_recorder);
}

bool SinkRecorder::start()
{
    m_recorder.setStandardOutputFile(QProcess::nullDevice());
    m_recorder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_recorder.start(QStringLiteral("parecord"),
                     monitorArgs(m_sink) << QStringLiteral("--file-format=wav") << m_path);
    if (!m_recorder.waitForStarted(3000))
        return false;
    // The recorder connects to the server after it starts; wait for its first samples so that
    // the first sound of the test is not clipped.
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
