/*
 * Decodes a sound's opening; failure or zero samples both mean unplayable.
 */
#include "sound/playable.h"

#include "sound/wavdecoder.h"

bool soundIsPlayable(const QString &path)
{
    const std::optional<wav::Sound> sound = wav::decodeStart(path, 4096);
    return sound && !sound->samples.isEmpty();
}
