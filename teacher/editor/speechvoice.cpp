#include "teacher/editor/speechvoice.h"

#include <QCryptographicHash>
#include <QDir>
#include <QSettings>

#include <algorithm>

namespace edit {

namespace {
// One group of the teacher's settings per base folder, named by a hash of its path (a path's
// slashes would be read as groups).
QString groupFor(const QString &baseDir)
{
    const QByteArray path = QDir::cleanPath(QDir(baseDir).absolutePath()).toUtf8();
    return QStringLiteral("speech/") + QString::fromLatin1(QCryptographicHash::hash(path, QCryptographicHash::Sha1).toHex().left(16));
}
} // namespace

QString SpeechVoice::libraryName() const
{
    return variant.isEmpty() ? voice : voice + u'+' + variant;
}

SpeechVoice speechVoiceFor(const QString &baseDir)
{
    QSettings settings;
    settings.beginGroup(groupFor(baseDir));
    SpeechVoice voice;
    voice.voice = settings.value(QStringLiteral("voice"), voice.voice).toString();
    voice.variant = settings.value(QStringLiteral("variant")).toString();
    voice.wordsPerMinute = std::clamp(settings.value(QStringLiteral("rate"), voice.wordsPerMinute).toInt(), SpeechVoice::slowest,
                                      SpeechVoice::fastest);
    return voice;
}

void rememberSpeechVoice(const QString &baseDir, const SpeechVoice &voice)
{
    QSettings settings;
    settings.beginGroup(groupFor(baseDir));
    // The folder itself too, so that a person reading the settings file knows whose it is.
    settings.setValue(QStringLiteral("folder"), QDir(baseDir).absolutePath());
    settings.setValue(QStringLiteral("voice"), voice.voice);
    settings.setValue(QStringLiteral("variant"), voice.variant);
    settings.setValue(QStringLiteral("rate"), voice.wordsPerMinute);
}

} // namespace edit
