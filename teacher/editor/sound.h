// Where a question's sound comes from: a sound file imported (WAV, FLAC, Ogg Vorbis, MP3), a text
// spoken, or the microphone (recorder.h); it is trimmed and levelled before it is saved
// (loudness/loudness.h).
#pragma once

#include "teacher/editor/loudness/monosound.h"

#include <QByteArray>
#include <QString>
#include <QVector>

namespace edit {


// Reads a sound file of any layout the sound-file reader knows (PCM or float WAV, FLAC, Ogg
// Vorbis, MP3), channels mixed down to one. Throws AppError with a message for the teacher when
// it cannot.
MonoSound importSound(const QString &path);


// What the editor says of a task's sound file (empty: none): whether there is one, and how long
// it is; or that the quiz could not play it.
QString soundSummary(const QString &file);

// The text spoken by the speech synthesizer's Russian voice. Throws AppError when the
// synthesizer is missing or says nothing.
MonoSound speak(const QString &text);

} // namespace edit
