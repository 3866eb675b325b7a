// Whether the voice player could play a sound file, asked without playing it (the teacher's
// checker uses it to find a question the pupil would never hear).
#pragma once

#include <QString>

// True when `path` (found whatever its letter case) is a sound the player decodes: a missing,
// empty, truncated or foreign file gives false. Needs no audio device.
bool soundIsPlayable(const QString &path);
