/*
 * Collects mono 16-bit samples from the microphone. After start opens the device, SDL calls
 * takeSamples on its own thread until stop closes it and returns the trimmed sound. The samples
 * are shared under m_lock and the level through an atomic, so both can be read while recording
 * runs.
 */
#include "teacher/editor/recorder.h"

#include "platform/ioerror.h"
#include "teacher/editor/editorlibs.h"
#include "teacher/editor/loudness/loudness.h"

#include <cstdlib>

namespace edit {

Recorder::Recorder() = default;

Recorder::~Recorder()
{
    // Both are set only once the library has been loaded.
    if (m_device != 0)
        sdlApi()->CloseAudioDevice(m_device);
    if (m_audioStarted)
        sdlApi()->QuitSubSystem(SDL_INIT_AUDIO);
}

void Recorder::takeSamples(void *self, unsigned char *stream, int length)
{
    auto *recorder = static_cast<Recorder *>(self);
    const auto *samples = reinterpret_cast<const qint16 *>(stream);
    // The length is in bytes, two to a sample: 2048 bytes hold 1024 samples.
    const int count = length / 2;
    int top = 0;
    for (int i = 0; i < count; ++i)
        top = std::max(top, std::abs(int(samples[i])));
    // The peak is taken as int because 32768, the size of the lowest sample, does not fit in
    // qint16; it would give slightly over 1, hence the cap.
    recorder->m_level.store(std::min(1.0, top / 32767.0));
    std::lock_guard<std::mutex> guard(recorder->m_lock);
    recorder->m_samples.append(QVector<qint16>(samples, samples + count));
}

void Recorder::start()
{
    if (m_device != 0)
        return;
    QString why;
    const SdlApi *sdl = sdlApi(&why);
    if (!sdl)
        throw AppError(QStringLiteral("Запись с микрофона недоступна: не загружается библиотека SDL (пакет libsdl2-2.0-0): %1").arg(why));
    if (!m_audioStarted) {
        if (sdl->InitSubSystem(SDL_INIT_AUDIO) != 0)
            throw AppError(QStringLiteral("Звук недоступен: %1").arg(QString::fromUtf8(sdl->GetError())));
        // Remembered so that later recordings skip the initialization and the destructor undoes it
        // once.
        m_audioStarted = true;
    }
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_samples.clear();
    }
    m_level.store(0.0);
    SDL_AudioSpec want{};
    want.freq = rate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = &Recorder::takeSamples;
    want.userdata = this;
    SDL_AudioSpec have{};
    // SDL converts whatever the microphone gives into this one layout.
    m_device = sdl->OpenAudioDevice(nullptr, 1, &want, &have, 0);
    if (m_device == 0)
        throw AppError(QStringLiteral("Микрофон не найден: %1").arg(QString::fromUtf8(sdl->GetError())));
    // SDL opens a device paused; samples begin to arrive only from here.
    sdl->PauseAudioDevice(m_device, 0);
}

double Recorder::seconds() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return double(m_samples.size()) / rate;
}

MonoSound Recorder::stop()
{
    if (m_device != 0) {
        // Closed before m_lock is taken: closing waits for a running callback, which itself needs
        // that lock.
        sdlApi()->CloseAudioDevice(m_device);
        m_device = 0;
    }
    m_level.store(0.0);
    std::lock_guard<std::mutex> guard(m_lock);
    return trimSilence(MonoSound{rate, m_samples});
}

} // namespace edit
