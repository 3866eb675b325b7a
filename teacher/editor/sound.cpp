#include "teacher/editor/sound.h"

#include "platform/displaytext.h"
#include "platform/ioerror.h"
#include "sound/playable.h"
#include "sound/wavdecoder.h"

#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace edit {

int MonoSound::peak() const
{
    int top = 0;
    for (qint16 s : samples)
        top = std::max(top, std::abs(int(s)));
    return std::min(top, 32767);
}

namespace {
void putLE32(QByteArray &out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}
void putLE16(QByteArray &out, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}
} // namespace

QByteArray toWav(const MonoSound &sound)
{
    const quint32 dataBytes = quint32(sound.samples.size()) * 2;
    QByteArray out;
    out.reserve(int(44 + dataBytes));
    out.append("RIFF");
    putLE32(out, 36 + dataBytes);
    out.append("WAVEfmt ");
    putLE32(out, 16);
    putLE16(out, 1); // PCM
    putLE16(out, 1); // one channel
    putLE32(out, quint32(sound.rate));
    putLE32(out, quint32(sound.rate) * 2);
    putLE16(out, 2);
    putLE16(out, 16);
    out.append("data");
    putLE32(out, dataBytes);
    for (qint16 s : sound.samples)
        putLE16(out, quint16(s));
    return out;
}

MonoSound importSound(const QString &path)
{
    QString why;
    const std::optional<wav::Sound> read = wav::decodeAnyToMono(path, &why);
    if (!read)
        throw AppError(QStringLiteral("Этот файл не удалось прочитать как звук (подходят WAV, FLAC, OGG, MP3): %1").arg(why));
    MonoSound sound;
    sound.rate = read->rate;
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
    if (size > largestPlayedFile)
        return QStringLiteral("Звук есть, но файл слишком велик (%1): викторина его, скорее всего, не проиграет")
            .arg(displaytext::byteSize(size));
    const std::optional<wav::Sound> sound = wav::decode(file);
    if (!sound || sound->samples.isEmpty())
        return QStringLiteral("Звук есть, но викторина его не проиграет");
    return QStringLiteral("Звук есть: %1 с").arg(double(sound->milliseconds()) / 1000.0, 0, 'f', 1);
}

} // namespace edit
