// Whether the voice player can play a sound file: the question a lesson checker asks of a
// teacher's WAV files, answered by the very decoder the player uses.
#pragma once

#include <QString>

// True when `path` (the exact name of a file) decodes to at least one sample.
bool soundIsPlayable(const QString &path);
