// The audio server's side of the voice player: plays one decoded sound at a time on PulseAudio
// or PipeWire's PulseAudio service.
#pragma once

#include "sound/wavdecoder.h"

#include <memory>

class QTimer;
struct pa_context;
struct pa_threaded_mainloop;

// Nothing is loaded or opened until the first sound. The server's client runs on a thread of
// its own, which feeds the sound to the server, so the blocking pauses do not stall it.
class PulseOutput
{
public:
    PulseOutput();
    ~PulseOutput();
    PulseOutput(const PulseOutput &) = delete;
    PulseOutput &operator=(const PulseOutput &) = delete;

    enum class Reached { Server, NoServer, NoClientLibrary };

    // Connects if need be and starts the sound; returns at once. When the server was reached
    // but would not take the sound, it stays silent and still counts as reached.
    Reached play(wav::Sound sound);
    // Cuts off the sound being played, if any.
    void stop();

    // Whether a sound is held open (finished or not) since the last call.
    bool hasOpenSound() const { return m_playing != nullptr; }

    struct Playing;

private:
    Reached connect();
    void disconnect();
    void restAfter(qint64 ms);

    pa_threaded_mainloop *m_loop = nullptr;
    pa_context *m_context = nullptr;
    std::unique_ptr<Playing> m_playing;
    // Leaves the server a while after the last sound has ended, so a program waiting for a
    // pupil's click holds no connection and no thread, and the next sound goes to whatever
    // output is the server's default by then.
    std::unique_ptr<QTimer> m_rest;
};
