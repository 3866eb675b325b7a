/*
 * Decodes the file and wants at least some sample data.
 */
#include "sound/playable.h"

#include "sound/wavdecoder.h"

bool soundIsPlayable(const QString &path)
{
    const std::optional<wav::Sound> sound = wav::decode(path);
    return sound && !sound->samples.isEmpty();
}
