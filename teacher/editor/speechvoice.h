// The voice and pace the speech synthesizer speaks a base folder's questions in: one of the
// Russian voices espeak-ng offers (with one of its variants, a male or female timbre) and a rate
// in words per minute, chosen once by the teacher and kept per base folder in the teacher's own
// settings (never in the base folder, where every pupil can write).
#pragma once

#include "teacher/editor/sound.h"

#include <QList>
#include <QString>

namespace edit {

struct SpeechVoice
{
    // espeak-ng's rate bounds; its own default is 175.
    static constexpr int slowest = 80;
    static constexpr int fastest = 450;
    static constexpr int usual = 175;

    QString voice = QStringLiteral("ru"); // the library's voice file ("ru", "ru-lv")
    QString variant;                      // "f2", "m3"; empty: the voice's own timbre
    int wordsPerMinute = usual;

    // What the library is asked for: "ru", "ru+f2".
    QString libraryName() const;
    bool operator==(const SpeechVoice &other) const = default;
};

struct VoiceOption
{
    QString id;    // SpeechVoice::voice or ::variant
    QString label; // as the settings dialog lists it
};

// The Russian voices the library has ("Russian", "Russian (Latvia)"), and the plain male and
// female variants it has (the first entry is the voice's own timbre). Throws AppError when the
// synthesizer is missing.
QList<VoiceOption> russianVoices();
QList<VoiceOption> voiceVariants();

// The voice chosen for `baseDir` (the usual one until the teacher chose), and keeping a choice.
SpeechVoice speechVoiceFor(const QString &baseDir);
void rememberSpeechVoice(const QString &baseDir, const SpeechVoice &voice);

// The text spoken in `voice`. Throws AppError when the synthesizer or the voice is missing or it
// says nothing.
MonoSound speak(const QString &text, const SpeechVoice &voice);

} // namespace edit
