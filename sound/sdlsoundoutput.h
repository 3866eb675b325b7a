// The real sound output: plays one WAV file at a time on SDL's audio device, cutting off the one
// before, and stays silent whenever a file or the audio device cannot be used.
#pragma once

#include "platform/seams.h"

#include <cstdint>
#include <memory>

class QTimer;

// One per program, owned by main for the program's whole run. Only SDL's audio part is used: the
// windows and events stay Qt's. Nothing is loaded or opened until the first sound.
class SdlSoundOutput : public SoundOutput
{
public:
    SdlSoundOutput();
    ~SdlSoundOutput() override;
    SdlSoundOutput(const SdlSoundOutput &) = delete;
    SdlSoundOutput &operator=(const SdlSoundOutput &) = delete;

    // Starts `name` (a path, absolute or relative to the current folder, letter case not
    // mattering) and returns at once; an empty name leaves the playing sound alone.
    void golos(const QString &name) override;

    // Whether a sound is held open (finished or not) since the last call.
    bool hasOpenSound() const { return m_soundOpen; }
    // True once the audio device or the sound library could not be used, until a later sound
    // opens the device again.
    bool deviceFailed() const { return m_failureReported; }

private:
    bool openDevice();
    void closeDevice();
    void reportFailure();
    void closeSound();
    void restAfter(qsizetype bytes);

    std::uint32_t m_device = 0;
    // Closes the device a while after the last sound has ended: an open device keeps a thread
    // feeding it silence every few milliseconds, which a program waiting for a pupil's click
    // should not pay for.
    std::unique_ptr<QTimer> m_rest;
    bool m_soundOpen = false;
    bool m_failureReported = false;
};
