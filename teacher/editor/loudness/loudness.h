// How loud a question is, and every question made as loud as the others: a sound measured with
// libebur128 (EBU R128 integrated loudness, true peak) plus what the samples show themselves
// (clipping, the quiet before and after the voice, length); and a sound levelled: its quiet
// ends cut down to a short margin, then brought to one loudness, with a look-ahead limiter
// where that gain would push its peaks over the ceiling. No widgets: the editor levels what it
// saves with it, the checker measures every question with it.
#pragma once

#include "teacher/editor/loudness/monosound.h"

#include <QString>

namespace wav {
struct Sound;
}

namespace edit {

// Every question is brought to this integrated loudness (LUFS). Questions are speech heard from
// a classroom's small speakers at one setting of the volume knob: -16 LUFS is the loudness
// commonly aimed at for speech played on small speakers and headphones, loud enough that a
// quiet recording is clear at a normal setting, and it leaves room for the true-peak ceiling
// below without squashing ordinary speech (whose peaks stand 12 to 16 dB above its loudness).
inline constexpr double targetLoudness = -16.0;
// No levelled question's true peak (dBTP) goes above this: 1 dB under full scale leaves room for
// the overshoot of the rate conversion the audio server does and of cheap sound cards, so a
// levelled question is never clipped on its way to the speaker.
inline constexpr double truePeakCeiling = -1.0;
// Quiet kept before and after the voice when the ends are cut: the first consonant and the
// last breath stay whole, as trimming always did.
inline constexpr int silenceMarginMs = 60;
// A sound whose loudness is under this (LUFS) holds no voice worth bringing up: the 34 dB and
// more of gain it would need would raise the room's hiss to the loudness of speech. Such a sound
// is refused rather than levelled, and the teacher records it again (the task keeps its old one).
inline constexpr double nearSilentLoudness = -50.0;

// What a sound is like. Loudness in LUFS and peaks in dB of full scale; minus infinity for a
// sound with nothing above the meter's gate.
struct Loudness
{
    double integrated = 0;
    double truePeak = 0;   // dBTP; the sample peak when measured quickly
    double samplePeak = 0; // dBFS
    int clippedRuns = 0;   // stretches of three samples or more in a row at the peak: a wave cut flat
    int leadingSilenceMs = 0;
    int trailingSilenceMs = 0;
    int durationMs = 0;
    bool silent = true; // nothing above the quiet of an empty room

    bool nearSilent() const { return silent || !(integrated >= nearSilentLoudness); }
    // Length without the quiet before and after the voice.
    int voiceMs() const { return durationMs - leadingSilenceMs - trailingSilenceMs; }
};

// Full: also the true peak (four times oversampled by the meter); Quick: the sample peak stands
// for it, a quarter of the time, enough for the checker.
enum class PeakMeasure { True, Quick };

// The sound measured. Throws AppError with the teacher's message when libebur128 is missing.
Loudness measureLoudness(const MonoSound &sound, PeakMeasure peaks = PeakMeasure::True);

// True when the meter can be loaded (it is loaded then).
bool loudnessMeterAvailable();

// The one rule for the quiet ends of a sound: what lies before the first and after the last
// stretch of voice is cut off, keeping `marginMs` of it at each end. Voice is any 10 ms louder
// than 40 dB under the sound's loudest 10 ms and louder than the quiet of an empty room (-60 dB
// of full scale), so a whisper keeps its edges and a loud recording loses its room noise. All
// quiet gives an empty sound.
MonoSound trimSilence(const MonoSound &sound, int marginMs = silenceMarginMs);

// The sound made a question: trimmed, then brought to targetLoudness with its true peak under
// truePeakCeiling. Throws AppError when the sound is silent or near silent (see
// nearSilentLoudness) or the meter is missing.
MonoSound levelSound(const MonoSound &sound);

// What the editor does with every sound it saves: levelSound, or, without the meter, the sound
// trimmed only (levellingNote then says so, once). Throws AppError for a silent or near-silent
// sound.
MonoSound levelQuestion(const MonoSound &sound);
// The first time levelQuestion had to do without the meter: the message for the teacher;
// empty every other time.
QString levellingNote();

// A WAV file's sound as one channel (two channels averaged).
MonoSound monoSound(const wav::Sound &sound);

} // namespace edit
