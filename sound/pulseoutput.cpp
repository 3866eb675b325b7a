#include "sound/pulseoutput.h"

#include "sound/soundlibs.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>

// One sound on its way to the server: its own stream, and how much of it the server has been
// given. The client's thread reads and advances it, with the client's lock held.
struct PulseOutput::Playing
{
    pa_stream *stream = nullptr;
    wav::Sound sound;
    qsizetype written = 0;

    bool allWritten() const { return written == sound.samples.size(); }
};

namespace {

// How far ahead of what is heard the server is kept supplied: about 23 ms, so a sound still
// starts within a few tens of milliseconds of the call, and a busy classroom machine has room
// to refill the buffer before it runs dry (half of this stuttered when other programs kept the
// processor busy).
constexpr int kAheadMs = 23;

// How long the connection stays open after a sound has ended: sounds that follow one another
// soon (a judgement after a question, the next question) start without connecting again.
constexpr int kRestMs = 3000;

class Locked
{
public:
    explicit Locked(pa_threaded_mainloop *loop) : m_loop(loop) { pulseApi()->threaded_mainloop_lock(m_loop); }
    ~Locked() { pulseApi()->threaded_mainloop_unlock(m_loop); }
    Locked(const Locked &) = delete;
    Locked &operator=(const Locked &) = delete;

private:
    pa_threaded_mainloop *m_loop;
};

// On the client's thread: gives the server as much of the sound as it asks for; once all is
// given, asks it to play out the rest, however short, instead of waiting for more.
void feed(pa_stream *stream, size_t wanted, void *data)
{
    auto *playing = static_cast<PulseOutput::Playing *>(data);
    const PulseApi *pa = pulseApi();
    const qsizetype n = std::min(qsizetype(wanted), playing->sound.samples.size() - playing->written);
    if (n <= 0)
        return;
    pa->stream_write(stream, playing->sound.samples.constData() + playing->written, size_t(n), nullptr, 0,
                     PA_SEEK_RELATIVE);
    playing->written += n;
    if (playing->allWritten()) {
        if (pa_operation *drain = pa->stream_drain(stream, nullptr, nullptr))
            pa->operation_unref(drain);
    }
}

// On the client's thread: wakes the caller waiting for the connection to settle.
void wakeWaiter(pa_context *, void *loop)
{
    pulseApi()->threaded_mainloop_signal(static_cast<pa_threaded_mainloop *>(loop), 0);
}

} // namespace

PulseOutput::PulseOutput() = default;

PulseOutput::~PulseOutput()
{
    disconnect();
}

PulseOutput::Reached PulseOutput::play(wav::Sound sound)
{
    stop();
    const Reached reached = connect();
    if (reached != Reached::Server)
        return reached;

    auto playing = std::make_unique<Playing>();
    playing->sound = std::move(sound);
    const wav::Sound &s = playing->sound;
    const pa_sample_spec layout{PA_SAMPLE_S16NE, uint32_t(s.rate), uint8_t(s.channels)};
    pa_buffer_attr buffer;
    buffer.maxlength = uint32_t(-1);
    buffer.tlength = uint32_t(std::max(1, s.rate * kAheadMs / 1000) * s.bytesPerFrame());
    buffer.prebuf = uint32_t(-1);
    buffer.minreq = uint32_t(-1);
    buffer.fragsize = uint32_t(-1);

    const PulseApi *pa = pulseApi();
    {
        Locked lock(m_loop);
        playing->stream = pa->stream_new(m_context, "golos", &layout, nullptr);
        if (!playing->stream)
            return Reached::Server;
        pa->stream_set_write_callback(playing->stream, feed, playing.get());
        if (pa->stream_connect_playback(playing->stream, nullptr, &buffer, PA_STREAM_ADJUST_LATENCY, nullptr, nullptr)
            < 0) {
            pa->stream_unref(playing->stream);
            return Reached::Server;
        }
    }
    const qint64 ms = s.milliseconds();
    m_playing = std::move(playing);
    restAfter(ms);
    return Reached::Server;
}

// Where there is an event loop (the programs), the connection is closed once the sound has
// ended and the rest has passed with nothing new started; the next sound connects again.
void PulseOutput::restAfter(qint64 ms)
{
    if (!QCoreApplication::instance())
        return;
    if (!m_rest) {
        m_rest = std::make_unique<QTimer>();
        m_rest->setSingleShot(true);
        QObject::connect(m_rest.get(), &QTimer::timeout, [this] {
            bool stillFeeding = false;
            if (m_playing) {
                Locked lock(m_loop);
                stillFeeding = !m_playing->allWritten();
            }
            if (stillFeeding)
                m_rest->start(kRestMs);
            else
                disconnect();
        });
    }
    m_rest->start(int(std::min<qint64>(ms, 24 * 3600 * 1000)) + kRestMs);
}

// Connects on first use, and again whenever the connection was lost (the server went away or
// was restarted). A failure is tried again on the next sound, so the sounds come back once a
// server appears.
PulseOutput::Reached PulseOutput::connect()
{
    const PulseApi *pa = pulseApi();
    if (!pa)
        return Reached::NoClientLibrary;
    if (m_context) {
        pa_context_state_t state;
        {
            Locked lock(m_loop);
            state = pa->context_get_state(m_context);
        }
        if (state == PA_CONTEXT_READY)
            return Reached::Server;
        disconnect();
    }
    m_loop = pa->threaded_mainloop_new();
    if (m_loop)
        m_context = pa->context_new(pa->threaded_mainloop_get_api(m_loop), "Velgo");
    bool ready = false;
    if (m_context && pa->threaded_mainloop_start(m_loop) >= 0) {
        Locked lock(m_loop);
        pa->context_set_state_callback(m_context, wakeWaiter, m_loop);
        if (pa->context_connect(m_context, nullptr, PA_CONTEXT_NOFLAGS, nullptr) >= 0) {
            pa_context_state_t state;
            while (PA_CONTEXT_IS_GOOD(state = pa->context_get_state(m_context)) && state != PA_CONTEXT_READY)
                pa->threaded_mainloop_wait(m_loop);
            ready = state == PA_CONTEXT_READY;
        }
    }
    if (!ready) {
        disconnect();
        return Reached::NoServer;
    }
    return Reached::Server;
}

void PulseOutput::disconnect()
{
    if (!m_loop)
        return;
    stop();
    const PulseApi *pa = pulseApi();
    if (m_context) {
        Locked lock(m_loop);
        pa->context_set_state_callback(m_context, nullptr, nullptr);
        pa->context_disconnect(m_context);
    }
    pa->threaded_mainloop_stop(m_loop);
    if (m_context)
        pa->context_unref(m_context);
    pa->threaded_mainloop_free(m_loop);
    m_context = nullptr;
    m_loop = nullptr;
}

void PulseOutput::stop()
{
    if (!m_playing)
        return;
    const PulseApi *pa = pulseApi();
    {
        Locked lock(m_loop);
        pa->stream_set_write_callback(m_playing->stream, nullptr, nullptr);
        pa->stream_disconnect(m_playing->stream);
        pa->stream_unref(m_playing->stream);
    }
    m_playing.reset();
}
