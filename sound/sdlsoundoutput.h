// The real sound output: plays one WAV file at a time on SDL2_mixer, cutting off the one before,
// and stays silent whenever a file or the audio device cannot be used.
#pragma once

#include "platform/seams.h"

struct Mix_Chunk;

// One per program, owned by main for the program's whole run. Only SDL's audio part is used: the
// windows and events stay Qt's.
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
    bool hasOpenSound() const { return m_chunk != nullptr; }
    // False once opening the audio device has failed, until a later sound opens it.
    bool deviceFailed() const { return m_failureReported && !m_deviceOpen; }

private:
    bool openDevice();
    void reportFailure();
    void closeSound();

    Mix_Chunk *m_chunk = nullptr;
    bool m_deviceOpen = false;
    bool m_failureReported = false;
};
