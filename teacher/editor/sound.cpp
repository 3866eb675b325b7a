/*
 * Reads a chosen sound file into mono samples, and describes a task's sound file in one line for
 * the editor, telling apart no file, one too large, one that does not decode, and one with a
 * length.
 */
#include "teacher/editor/sound.h"

#include "platform/displaytext.h"
#include "platform/ioerror.h"
#include "sound/playable.h"
#include "sound/wavdecoder.h"

#include <QFileInfo>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace edit {

MonoSound importSound(const QString &path)
{
    QString why;
    const std::optional<wav::Sound> read = wav::decodeAnyToMono(path, &why);
    if (!read)
        throw AppError(QStringLiteral("Этот файл не удалось прочитать как звук (подходят WAV, FLAC, OGG, MP3): %1").arg(why));
    MonoSound sound;
    sound.rate = read->rate;
    // The decoded samples come as bytes, so 88200 bytes make 44100 samples; the copy below takes
    // whole samples only, leaving out an odd last byte.
    sound.samples.resize(read->samples.size() / 2);
    std::memcpy(sound.samples.data(), read->samples.constData(), size_t(sound.samples.size()) * 2);
    if (sound.samples.isEmpty())
        throw AppError(QStringLiteral("В этом звуковом файле нет звука."));
    return sound;
}

QString soundSummary(const QString &file)
{
    if (file.isEmpty())
        return QStringLiteral("Звука нет");
    const qint64 size = QFileInfo(file).size();
    // Checked before decoding, so an oversized file is not read just to be described.
    if (size > largestPlayedFile)
        return QStringLiteral("Звук есть, но файл слишком велик (%1): викторина его, скорее всего, не проиграет")
            .arg(displaytext::byteSize(size));
    const std::optional<wav::Sound> sound = wav::decode(file);
    if (!sound || sound->samples.isEmpty())
        return QStringLiteral("Звук есть, но викторина его не проиграет");
    return QStringLiteral("Звук есть: %1 с").arg(double(sound->milliseconds()) / 1000.0, 0, 'f', 1);
}

} // namespace edit
