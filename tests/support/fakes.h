// Stand-ins for the seams: a sleeper that only notes the pause, a clock that stands still, a
// random source that replays given numbers, and a sound output that records what was asked for.
#pragma once

#include "platform/seams.h"

#include <QHash>
#include <QList>
#include <QStringList>

#include <functional>

class RecordingSleeper : public Sleeper
{
public:
    void sleep(int ms) override
    {
        pauses.append(ms);
        if (during)
            during(ms);
    }
    QList<int> pauses;
    // What happens while the program pauses (a pupil clicking, time passing), when set.
    std::function<void(int ms)> during;
};

class FixedClock : public Clock
{
public:
    explicit FixedClock(QDateTime at = QDateTime(QDate(2004, 3, 5), QTime(9, 7, 3))) : time(std::move(at)) {}
    QDateTime now() const override { return time; }
    QDateTime time;
};

// Replays `values` in a loop; counts reseeds.
class SequenceRandom : public RandomSource
{
public:
    explicit SequenceRandom(QList<double> values = {0.5}) : values(std::move(values)) {}
    void reseed() override { ++reseeds; }
    double next() override;
    QList<double> values;
    int reseeds = 0;
    qsizetype at = 0;
};

// Records every golos call, empty names included, in order; a name listed in `outcomes` gives
// its outcome, any other Played.
class RecordingSound : public SoundOutput
{
public:
    SoundOutcome golos(const QString &name) override
    {
        calls.append(name);
        return outcomes.value(name, SoundOutcome::Played);
    }
    QStringList calls;
    QHash<QString, SoundOutcome> outcomes;
};

// All four fakes, ready to hand to a window as its Seams.
struct FakeSeams
{
    RecordingSleeper sleeper;
    FixedClock clock;
    SequenceRandom random;
    RecordingSound sound;
    Seams seams() { return Seams{sleeper, clock, random, sound}; }
};
