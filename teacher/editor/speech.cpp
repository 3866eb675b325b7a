// The speech synthesizer behind edit::speak: espeak-ng's library (loaded at the first text
// spoken), a Russian voice at the teacher's pace, synthesizing into memory rather than to a sound
// device; and the voices it offers.
#include "teacher/editor/speechvoice.h"

#include "platform/ioerror.h"
#include "teacher/editor/editorlibs.h"
#include "teacher/editor/loudness/loudness.h"

#include <QRegularExpression>

#include <algorithm>
#include <cstring>

namespace edit {

namespace {
int synthCollect(short *wav, int count, espeak_EVENT *events)
{
    auto *out = static_cast<QVector<qint16> *>(events ? events->user_data : nullptr);
    if (out && wav && count > 0)
        out->append(QVector<qint16>(wav, wav + count));
    return 0;
}

// The library keeps one synthesizer per process; it is started once and kept.
int synthesizerRate(const EspeakApi &espeak)
{
    static const int rate = [&espeak] {
        const int r = espeak.Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, 0);
        if (r > 0)
            espeak.SetSynthCallback(synthCollect);
        return r;
    }();
    return rate;
}

const EspeakApi &synthesizer()
{
    const EspeakApi *espeak = espeakApi();
    if (!espeak || synthesizerRate(*espeak) <= 0)
        throw AppError(QStringLiteral("Синтезатор речи не найден (нужен пакет espeak-ng)."));
    return *espeak;
}

// A voice's languages: a priority byte, then the language, again and again, ended by a zero byte.
QStringList languagesOf(const espeak_VOICE &voice)
{
    QStringList out;
    for (const char *p = voice.languages; p && *p;) {
        const char *name = p + 1;
        out.append(QString::fromLatin1(name));
        p = name + std::strlen(name) + 1;
    }
    return out;
}
} // namespace

QList<VoiceOption> russianVoices()
{
    const EspeakApi &espeak = synthesizer();
    QList<VoiceOption> out;
    const espeak_VOICE **voices = espeak.ListVoices(nullptr);
    for (int i = 0; voices && voices[i]; ++i) {
        const QStringList languages = languagesOf(*voices[i]);
        if (languages.isEmpty() || !(languages.first() == QLatin1String("ru") || languages.first().startsWith(QLatin1String("ru-"))))
            continue;
        const QString id = languages.first();
        const QString name = QString::fromUtf8(voices[i]->name);
        out.append({id, id == QLatin1String("ru") ? QStringLiteral("русский (%1)").arg(name) : QStringLiteral("русский, %1 (%2)").arg(id, name)});
    }
    return out;
}

QList<VoiceOption> voiceVariants()
{
    const EspeakApi &espeak = synthesizer();
    QList<VoiceOption> out{{QString(), QStringLiteral("обычный")}};
    espeak_VOICE wanted{};
    wanted.languages = "variant";
    const espeak_VOICE **variants = espeak.ListVoices(&wanted);
    // Only the plain male and female timbres, "m3" and "f2"; the rest are effects (a robot, a whisper).
    static const QRegularExpression plain(QStringLiteral("^!v/([mf])([0-9]+)$"));
    QList<std::pair<QString, QString>> found;
    for (int i = 0; variants && variants[i]; ++i) {
        const QRegularExpressionMatch m = plain.match(QString::fromUtf8(variants[i]->identifier));
        if (!m.hasMatch())
            continue;
        const QString id = m.captured(1) + m.captured(2);
        found.append({id, (m.captured(1) == QLatin1String("m") ? QStringLiteral("мужской %1") : QStringLiteral("женский %1")).arg(m.captured(2))});
    }
    std::sort(found.begin(), found.end(), [](const auto &a, const auto &b) {
        return a.first.at(0) != b.first.at(0) ? a.first.at(0) > b.first.at(0) : a.first.mid(1).toInt() < b.first.mid(1).toInt();
    });
    for (const auto &[id, label] : found)
        out.append({id, label});
    return out;
}

MonoSound speak(const QString &text, const SpeechVoice &voice)
{
    const EspeakApi &espeak = synthesizer();
    if (espeak.SetVoiceByName(voice.libraryName().toLatin1().constData()) != EE_OK
        && espeak.SetVoiceByName(SpeechVoice().libraryName().toLatin1().constData()) != EE_OK)
        throw AppError(QStringLiteral("В синтезаторе речи нет русского голоса."));
    espeak.SetParameter(espeakRATE, std::clamp(voice.wordsPerMinute, SpeechVoice::slowest, SpeechVoice::fastest), 0);
    MonoSound sound;
    sound.rate = synthesizerRate(espeak);
    const QByteArray utf8 = text.toUtf8();
    const espeak_ERROR result = espeak.Synth(utf8.constData(), size_t(utf8.size()) + 1, 0, POS_CHARACTER, 0,
                                             espeakCHARS_UTF8, nullptr, &sound.samples);
    if (result != EE_OK || sound.samples.isEmpty())
        throw AppError(QStringLiteral("Синтезатор речи ничего не произнёс."));
    return trimSilence(sound);
}

MonoSound speak(const QString &text)
{
    return speak(text, SpeechVoice());
}

} // namespace edit
