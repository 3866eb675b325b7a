// Whether the voice player can play a sound file: the question a lesson checker asks of a
// teacher's WAV files, answered by the very decoder the player uses.
#pragma once

#include <QString>

#include <QtGlobal>

// The quiz holds a whole sound in memory while it plays it: a question lasts a few seconds, a
// file this large some six minutes of CD sound. The teacher's program neither decodes nor plays
// a larger one; the lesson check reports it.
inline constexpr qint64 largestPlayedFile = qint64(64) << 20;

// True when `path` (the exact name of a file) decodes to at least one sample. Only the start of
// the sound is decoded, so a look costs the same for any file.
bool soundIsPlayable(const QString &path);
