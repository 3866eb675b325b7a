// The places where the programs meet time, chance and the sound device. Each program's main
// builds the real ones; tests hand in their own where waiting or chance would slow them or
// make them flaky.
#pragma once

#include <QDateTime>
#include <QString>

// Blocks the calling (user-interface) thread for a fixed pause.
class Sleeper
{
public:
    virtual ~Sleeper() = default;
    virtual void sleep(int ms) = 0;
};

// The local clock.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};

// Uniform reals in [0, 1), reseeded from the clock at the start of each draw.
class RandomSource
{
public:
    virtual ~RandomSource() = default;
    virtual void reseed() = 0;
    virtual double next() = 0;
};

// What became of a sound asked for, as the sound output knows it when the call returns.
enum class SoundOutcome {
    Played,   // handed to the audio server or the sound device (also: an empty name, nothing asked)
    Missing,  // no such file, or not a sound that can be read
    NoOutput, // neither the audio server nor the sound device could be used
};

// Plays one sound file at a time; a new call cuts off the one before. Never shows a failure to
// the user; it only returns what became of the sound.
class SoundOutput
{
public:
    virtual ~SoundOutput() = default;
    virtual SoundOutcome golos(const QString &name) = 0;
};

// What a main window is handed by main (or by a test).
struct Seams
{
    Sleeper &sleeper;
    Clock &clock;
    RandomSource &random;
    SoundOutput &sound;
};

class SystemSleeper : public Sleeper
{
public:
    void sleep(int ms) override;
};

// Waits the same pause but keeps the window painting and its timers running (an animation goes
// on); the pupil's clicks and keys wait until the pause is over.
class AnimatingSleeper : public Sleeper
{
public:
    void sleep(int ms) override;
};

class SystemClock : public Clock
{
public:
    QDateTime now() const override;
};

class ClockSeededRandom : public RandomSource
{
public:
    void reseed() override;
    double next() override;

private:
    unsigned long long m_state = 0;
};
