// How long a golos call takes to be heard: the time from the call to the first sample of the
// sound on the test audio server's sink (VELGO_AUDIO_SINK, started by scripts/pulse.sh), as
// the median of 20 calls. The sink's monitor is read live, so each figure also holds the
// monitor's own capture delay (a 10 ms fragment at most).
#include "sound/voiceplayer.h"
#include "tones.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;

// Reads the monitor on its own thread and notes when the first loud sample after arm()
// was rendered: the arrival of its fragment less the samples that came after it.
class MonitorListener : public QThread
{
public:
    explicit MonitorListener(QString sink) : m_sink(std::move(sink)) {}

    void arm()
    {
        m_heardAt = 0;
        m_armed = true;
    }
    // Nanoseconds on the steady clock, or 0 while nothing was heard since arm().
    qint64 heardAt() const { return m_heardAt; }
    bool listening() const { return m_listening; }
    void finish() { m_done = true; }

protected:
    void run() override
    {
        QProcess parec;
        parec.start(QStringLiteral("parec"),
                    {QStringLiteral("--latency-msec=10"), QStringLiteral("--device=%1.monitor").arg(m_sink),
                     QStringLiteral("--format=s16le"), QStringLiteral("--rate=%1").arg(tones::kRate),
                     QStringLiteral("--channels=1"), QStringLiteral("--raw")});
        if (!parec.waitForStarted(3000))
            return;
        m_listening = true;
        QByteArray pending;
        while (!m_done) {
            if (!parec.waitForReadyRead(50))
                continue;
            const qint64 arrived = Clock::now().time_since_epoch().count();
            pending += parec.readAll();
            const qsizetype frames = pending.size() / 2;
            const auto *samples = reinterpret_cast<const qint16 *>(pending.constData());
            if (m_armed) {
                for (qsizetype i = 0; i < frames; ++i) {
                    if (std::abs(int(samples[i])) > 3000) {
                        m_heardAt = arrived - (frames - i) * 1'000'000'000LL / tones::kRate;
                        m_armed = false;
                        break;
                    }
                }
            }
            pending.remove(0, frames * 2);
        }
        parec.kill();
        parec.waitForFinished(2000);
    }

private:
    QString m_sink;
    std::atomic<bool> m_armed = false;
    std::atomic<bool> m_listening = false;
    std::atomic<bool> m_done = false;
    std::atomic<qint64> m_heardAt = 0;
};

// The call-to-sink delay in milliseconds, or a negative number when nothing was heard.
double measureOnce(VoicePlayer &player, MonitorListener &listener, const QString &tone)
{
    listener.arm();
    const qint64 called = Clock::now().time_since_epoch().count();
    player.golos(tone);
    for (int i = 0; i < 200 && listener.heardAt() == 0; ++i)
        QThread::msleep(10);
    const qint64 heard = listener.heardAt();
    // Let the tone end so the next call starts from silence.
    QThread::msleep(500);
    return heard == 0 ? -1.0 : (heard - called) / 1e6;
}

} // namespace

int main()
{
    const QString sink = qEnvironmentVariable("VELGO_AUDIO_SINK");
    if (sink.isEmpty()) {
        std::fprintf(stderr, "golos_latency: VELGO_AUDIO_SINK is not set (source scripts/pulse.sh, run velgo_start_pulse)\n");
        return 1;
    }
    QTemporaryDir dir;
    const QString tone = dir.filePath(QStringLiteral("tone.wav"));
    if (!tones::writeFile(tone, tones::toneWav(1000, 200)))
        return 1;

    MonitorListener listener(sink);
    listener.start();
    for (int i = 0; i < 100 && !listener.listening(); ++i)
        QThread::msleep(10);
    QThread::msleep(300);

    VoicePlayer player;
    const double first = measureOnce(player, listener, tone); // connects to the server
    QList<double> delays;
    for (int i = 0; i < 20; ++i)
        delays.append(measureOnce(player, listener, tone));
    listener.finish();
    listener.wait();

    if (first < 0 || std::any_of(delays.begin(), delays.end(), [](double d) { return d < 0; })) {
        std::fprintf(stderr, "golos_latency: a call was never heard on %s\n", qPrintable(sink));
        return 1;
    }
    std::sort(delays.begin(), delays.end());
    const double median = (delays.at(9) + delays.at(10)) / 2;
    std::printf("first call (opens the device): %.1f ms\n", first);
    std::printf("golos to first sample at the sink, 20 calls: median %.1f ms, min %.1f ms, max %.1f ms\n", median,
                delays.first(), delays.last());
    return 0;
}
