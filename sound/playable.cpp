#include "sound/playable.h"

#include "sound/wavdecoder.h"

bool soundIsPlayable(const QString &path)
{
    const std::optional<QByteArray> samples = wav::decode(path);
    return samples && !samples->isEmpty();
}
