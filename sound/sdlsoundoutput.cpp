#include "sound/sdlsoundoutput.h"

#include "platform/files.h"

#include <QFile>
#include <QtGlobal>

#include <SDL.h>
#include <SDL_mixer.h>

namespace {

// The one channel every sound plays on, so that closing a sound is halting this channel.
constexpr int kChannel = 0;

// About 23 ms at 44.1 kHz: a sound still starts within a few tens of milliseconds of the call,
// and a busy classroom machine has room to refill the buffer before it runs dry (half of this
// stuttered when other programs kept the processor busy).
constexpr int kChunkFrames = 1024;

} // namespace

SdlSoundOutput::SdlSoundOutput()
{
    // Ctrl-C and SIGTERM belong to the Qt program; SDL would otherwise turn them into quit
    // events nobody reads.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
#ifdef Q_OS_LINUX
    // Sound servers only: SDL's fallback to bare ALSA finds no device where there is no server
    // and fills standard error with ALSA's complaints. SDL_AUDIODRIVER still overrides this.
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "pulseaudio,pipewire");
#endif
}

SdlSoundOutput::~SdlSoundOutput()
{
    closeSound();
    if (m_deviceOpen) {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlSoundOutput::golos(const QString &name)
{
    if (name.isEmpty())
        return;
    closeSound();
    const QString path = files::findFile(name);
    if (path.isEmpty() || !openDevice())
        return;
    m_chunk = Mix_LoadWAV(files::nativePath(path).constData());
    if (!m_chunk)
        return;
    Mix_PlayChannel(kChannel, m_chunk, 0);
}

// Opens the device on first use. A failure is retried on the next sound, so the sounds come
// back once an audio server appears; it is told once on standard error and never to the pupil.
bool SdlSoundOutput::openDevice()
{
    if (m_deviceOpen)
        return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, kChunkFrames) == 0) {
            Mix_AllocateChannels(1);
            m_deviceOpen = true;
            return true;
        }
        reportFailure();
        // Quit the audio part too, so the next try picks its driver afresh (a server that
        // appears later would otherwise be passed over for the driver chosen now).
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    reportFailure();
    return false;
}

void SdlSoundOutput::reportFailure()
{
    if (m_failureReported)
        return;
    m_failureReported = true;
    qWarning("sound: no audio device, sounds stay silent: %s", SDL_GetError());
}

void SdlSoundOutput::closeSound()
{
    if (!m_chunk)
        return;
    Mix_HaltChannel(kChannel);
    Mix_FreeChunk(m_chunk);
    m_chunk = nullptr;
}
