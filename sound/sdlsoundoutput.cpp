#include "sound/sdlsoundoutput.h"

#include "platform/files.h"
#include "sound/sdlapi.h"
#include "sound/wavdecoder.h"

#include <QCoreApplication>
#include <QTimer>
#include <QtGlobal>

#include <cstdio>

namespace {

// About 23 ms at 44.1 kHz: a sound still starts within a few tens of milliseconds of the call,
// and a busy classroom machine has room to refill the buffer before it runs dry (half of this
// stuttered when other programs kept the processor busy).
constexpr int kChunkFrames = 1024;

// How long the device stays open after a sound has ended: sounds that follow one another soon
// (a judgement after a question, the next question) start without opening it again.
constexpr int kRestMs = 3000;

void setHints(const SdlApi &sdl)
{
    // Ctrl-C and SIGTERM belong to the Qt program; SDL would otherwise turn them into quit
    // events nobody reads.
    sdl.SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
#ifdef Q_OS_LINUX
    // Sound servers only: SDL's fallback to bare ALSA finds no device where there is no server
    // and fills standard error with ALSA's complaints. SDL_AUDIODRIVER still overrides this.
    sdl.SetHint(SDL_HINT_AUDIODRIVER, "pulseaudio,pipewire");
#endif
}

} // namespace

SdlSoundOutput::SdlSoundOutput() = default;

SdlSoundOutput::~SdlSoundOutput()
{
    closeDevice();
}

void SdlSoundOutput::golos(const QString &name)
{
    if (name.isEmpty())
        return;
    closeSound();
    const QString path = files::findFile(name);
    if (path.isEmpty() || !openDevice())
        return;
    const std::optional<QByteArray> samples = wav::decode(path);
    if (!samples)
        return;
    sdlApi()->QueueAudio(m_device, samples->constData(), Uint32(samples->size()));
    m_soundOpen = true;
    restAfter(samples->size());
}

// Where there is an event loop (the programs), the device is closed once the sound has ended
// and the rest has passed with nothing new queued; the next sound opens it again.
void SdlSoundOutput::restAfter(qsizetype bytes)
{
    if (!QCoreApplication::instance())
        return;
    if (!m_rest) {
        m_rest = std::make_unique<QTimer>();
        m_rest->setSingleShot(true);
        QObject::connect(m_rest.get(), &QTimer::timeout, [this] {
            if (m_device && sdlApi()->GetQueuedAudioSize(m_device) == 0)
                closeDevice();
            else if (m_device)
                m_rest->start(kRestMs);
        });
    }
    m_rest->start(int(bytes * 1000 / (wav::kRate * wav::kBytesPerFrame)) + kRestMs);
}

// Opens the device on first use, and again whenever it was lost (the audio server went away,
// or the device was unplugged). A failure is retried on the next sound, so the sounds come back
// once an audio server appears; it is told once on standard error and never to the pupil.
bool SdlSoundOutput::openDevice()
{
    const SdlApi *sdl = sdlApi();
    if (!sdl) {
        reportFailure();
        return false;
    }
    if (m_device) {
        if (sdl->GetAudioDeviceStatus(m_device) != SDL_AUDIO_STOPPED)
            return true;
        closeDevice();
    }
    setHints(*sdl);
    if (sdl->InitSubSystem(SDL_INIT_AUDIO) != 0) {
        reportFailure();
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = wav::kRate;
    want.format = AUDIO_S16SYS;
    want.channels = wav::kChannels;
    want.samples = kChunkFrames;
    m_device = sdl->OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (!m_device) {
        reportFailure();
        // Quit the audio part too, so the next try picks its driver afresh (a server that
        // appears later would otherwise be passed over for the driver chosen now).
        sdl->QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    sdl->PauseAudioDevice(m_device, 0);
    m_failureReported = false;
    return true;
}

void SdlSoundOutput::closeDevice()
{
    if (!m_device)
        return;
    const SdlApi *sdl = sdlApi();
    sdl->CloseAudioDevice(m_device);
    sdl->QuitSubSystem(SDL_INIT_AUDIO);
    m_device = 0;
    m_soundOpen = false;
}

void SdlSoundOutput::reportFailure()
{
    if (m_failureReported)
        return;
    m_failureReported = true;
    std::fputs("sound: no audio server or sound device found; the sounds stay silent until one is there\n", stderr);
}

void SdlSoundOutput::closeSound()
{
    if (m_device)
        sdlApi()->ClearQueuedAudio(m_device);
    m_soundOpen = false;
}
