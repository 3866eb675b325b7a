// The speech synthesizer behind edit::speak: espeak-ng's library (loaded at the first text
// spoken), Russian voice, synthesizing into memory rather than to a sound device.
#include "teacher/editor/sound.h"

#include "platform/ioerror.h"
#include "teacher/editor/editorlibs.h"
#include "teacher/editor/loudness.h"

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
} // namespace

MonoSound speak(const QString &text)
{
    const EspeakApi *espeak = espeakApi();
    const int rate = espeak ? synthesizerRate(*espeak) : 0;
    if (rate <= 0)
        throw AppError(QStringLiteral("Синтезатор речи не найден (нужен пакет espeak-ng)."));
    if (espeak->SetVoiceByName("ru") != EE_OK)
        throw AppError(QStringLiteral("В синтезаторе речи нет русского голоса."));
    MonoSound sound;
    sound.rate = rate;
    const QByteArray utf8 = text.toUtf8();
    const espeak_ERROR result = espeak->Synth(utf8.constData(), size_t(utf8.size()) + 1, 0, POS_CHARACTER, 0,
                                             espeakCHARS_UTF8, nullptr, &sound.samples);
    if (result != EE_OK || sound.samples.isEmpty())
        throw AppError(QStringLiteral("Синтезатор речи ничего не произнёс."));
    return trimSilence(sound);
}

} // namespace edit
