// The voice player's way out on a machine where no audio server answers: one sound at a time
// straight to ALSA's default device.
#pragma once

#include "sound/wavdecoder.h"

#include <QString>

#include <atomic>
#include <memory>
#include <thread>

class AlsaOutput
{
public:
    AlsaOutput() = default;
    ~AlsaOutput();
    AlsaOutput(const AlsaOutput &) = delete;
    AlsaOutput &operator=(const AlsaOutput &) = delete;

    // Opens the default device and starts the sound on a thread of its own, which closes the
    // device again once the sound has been heard; returns at once. An empty string when it
    // plays, otherwise what stood in the way, in plain words.
    QString play(wav::Sound sound);
    // Cuts off the sound being played, if any, and lets the device go.
    void stop();

    // Whether a sound is still being played.
    bool isPlaying() const { return m_thread.joinable() && !m_done; }

private:
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_done{false};
};
