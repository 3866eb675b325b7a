// The seams as the programs run for real: the system's sleep, clock and chance, and sound on the
// audio server. Each program's main owns one for the whole run.
#pragma once

#include "platform/seams.h"
#include "sound/voiceplayer.h"

struct RealSeams
{
    SystemSleeper sleeper;
    SystemClock clock;
    ClockSeededRandom random;
    VoicePlayer sound;

    Seams seams() { return Seams{sleeper, clock, random, sound}; }
};
