#include "sound/alsaoutput.h"

#include "sound/soundlibs.h"

#include <QThread>

#include <algorithm>

namespace {

// How much the device holds ahead of what is heard: a new sound cuts the old one off within
// about this time, and a machine busy elsewhere has room before the device runs dry.
constexpr unsigned kLatencyUs = 100000;
// How much is handed over at a time; the player looks for a cut-off between two such pieces.
constexpr int kPieceMs = 20;

// The library would print its own complaints (which card, which configuration line) on
// standard error; the player says once what is missing, in plain words.
void quiet(const char *, int, const char *, int, const char *, ...) {}

// On the player's thread: hands the sound over piece by piece, waits until it has been heard,
// and lets the device go; a cut-off stops it between two pieces.
void feed(snd_pcm_t *pcm, wav::Sound sound, const std::atomic<bool> &stop, std::atomic<bool> &done)
{
    const AlsaApi *alsa = alsaApi();
    const char *data = sound.samples.constData();
    const snd_pcm_uframes_t frames = snd_pcm_uframes_t(sound.samples.size() / sound.bytesPerFrame());
    const snd_pcm_uframes_t piece = snd_pcm_uframes_t(std::max(1, sound.rate * kPieceMs / 1000));
    snd_pcm_uframes_t written = 0;
    while (written < frames && !stop) {
        snd_pcm_sframes_t n = alsa->pcm_writei(pcm, data + written * sound.bytesPerFrame(),
                                               std::min(piece, frames - written));
        if (n < 0)
            n = alsa->pcm_recover(pcm, int(n), 1);
        if (n < 0)
            break;
        written += snd_pcm_uframes_t(n);
    }
    // What is still in the device plays out, unless a cut-off comes first.
    for (int waited = 0; !stop && waited < int(kLatencyUs / 1000) + 200; waited += 10) {
        snd_pcm_sframes_t delay = 0;
        if (alsa->pcm_delay(pcm, &delay) < 0 || delay <= 0)
            break;
        QThread::msleep(10);
    }
    alsa->pcm_drop(pcm);
    alsa->pcm_close(pcm);
    done = true;
}

} // namespace

AlsaOutput::~AlsaOutput()
{
    stop();
}

QString AlsaOutput::play(wav::Sound sound)
{
    stop();
    const AlsaApi *alsa = alsaApi();
    if (!alsa)
        return QStringLiteral("ALSA is not installed");
    alsa->lib_error_set_handler(quiet);
    snd_pcm_t *pcm = nullptr;
    int err = alsa->pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, 0);
    if (err >= 0) {
        err = alsa->pcm_set_params(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, unsigned(sound.channels),
                                   unsigned(sound.rate), 1, kLatencyUs);
        if (err < 0)
            alsa->pcm_close(pcm);
    }
    if (err < 0)
        return QStringLiteral("ALSA's default device cannot be opened: %1")
            .arg(QString::fromLocal8Bit(alsa->strerror(err)));
    m_stop = false;
    m_done = false;
    m_thread = std::thread(feed, pcm, std::move(sound), std::cref(m_stop), std::ref(m_done));
    return {};
}

void AlsaOutput::stop()
{
    if (!m_thread.joinable())
        return;
    m_stop = true;
    m_thread.join();
}
