// Recording a question from the microphone through SDL's audio capture, which turns whatever the
// microphone gives into one layout: start, watch the level, stop; what was heard comes back
// trimmed of the quiet before and after it.
#pragma once

#include "teacher/editor/sound.h"

#include <QString>

#include <atomic>
#include <mutex>

namespace edit {

class Recorder
{
public:
    static constexpr int rate = 44100;

    Recorder();
    ~Recorder();
    Recorder(const Recorder &) = delete;
    Recorder &operator=(const Recorder &) = delete;

    // Opens the default microphone and starts taking sound. Throws AppError when there is none.
    void start();
    bool recording() const { return m_device != 0; }
    // The loudness of the last few milliseconds heard, 0..1, for a level meter.
    double level() const { return m_level.load(); }
    // Seconds taken so far.
    double seconds() const;
    // Stops and returns the recording with its quiet ends trimmed (empty when all was quiet).
    MonoSound stop();

private:
    static void takeSamples(void *self, unsigned char *stream, int length);

    unsigned m_device = 0;
    bool m_audioStarted = false;
    mutable std::mutex m_lock;
    QVector<qint16> m_samples;
    std::atomic<double> m_level{0.0};
};

} // namespace edit
