// The real sound output: plays one WAV file at a time on the audio server (PulseAudio, or
// PipeWire's PulseAudio service), cutting off the one before, and stays silent whenever a file
// or the server cannot be used.
#pragma once

#include "platform/seams.h"

#include <memory>

class QTimer;
struct pa_context;
struct pa_stream;
struct pa_threaded_mainloop;

// One per program, owned by main for the program's whole run. Nothing is loaded or opened until
// the first sound. The server's client runs on a thread of its own, which feeds the sound to the
// server, so the blocking pauses do not stall it.
class PulseSoundOutput : public SoundOutput
{
public:
    PulseSoundOutput();
    ~PulseSoundOutput() override;
    PulseSoundOutput(const PulseSoundOutput &) = delete;
    PulseSoundOutput &operator=(const PulseSoundOutput &) = delete;

    // Starts `name` (a path, absolute or relative to the current folder, letter case not
    // mattering) and returns at once; an empty name leaves the playing sound alone.
    void golos(const QString &name) override;

    // Whether a sound is held open (finished or not) since the last call.
    bool hasOpenSound() const { return m_playing != nullptr; }
    // True once the audio server could not be reached, until a later sound reaches it again.
    bool deviceFailed() const { return m_failureReported; }

    struct Playing;

private:
    bool connect();
    void disconnect();
    void reportFailure();
    void closeSound();
    void restAfter(qint64 ms);

    pa_threaded_mainloop *m_loop = nullptr;
    pa_context *m_context = nullptr;
    std::unique_ptr<Playing> m_playing;
    // Leaves the server a while after the last sound has ended, so a program waiting for a
    // pupil's click holds no connection and no thread, and the next sound goes to whatever
    // output is the server's default by then.
    std::unique_ptr<QTimer> m_rest;
    bool m_failureReported = false;
};
