/*
 * Goes through a lesson's tasks by number, decodes each sound, measures it as mono and sorts the
 * task into one of three outcomes: new bytes, already level, or left alone with a reason.
 * levelLesson only gathers these in memory; levelLessonSounds passes the new bytes to the
 * LessonTasks it was given, and summary words the same result for the teacher. A sound that cannot
 * be levelled does not stop the tasks after it.
 */
#include "teacher/editor/lessonlevel.h"

#include "platform/displaytext.h"
#include "platform/ioerror.h"
#include "sound/playable.h"
#include "sound/wavdecoder.h"
#include "teacher/editor/loudness/loudness.h"
#include "teacher/editor/tasks.h"

#include <QFileInfo>
#include <QStringList>

#include <cmath>

namespace edit {

namespace {
// A sound closer than this to the target, with its ends already cut, is not written again: a
// levelled sound levelled again would come out the same, and the folder is left untouched.
constexpr double levelEnoughLu = 0.5;
// Allowed on top of silenceMarginMs at each end, so that a few milliseconds too many do not cause
// a rewrite.
constexpr int marginSlackMs = 20;

bool alreadyLevel(const wav::Sound &file, const Loudness &m)
{
    // All conditions must hold: a stereo file is rewritten even at the right loudness, since
    // levelling gives mono. 0.4 LU off the target still counts as level, 0.6 LU does not.
    return file.channels == 1 && std::abs(m.integrated - targetLoudness) <= levelEnoughLu && m.truePeak <= truePeakCeiling
        && m.leadingSilenceMs <= silenceMarginMs + marginSlackMs && m.trailingSilenceMs <= silenceMarginMs + marginSlackMs;
}
} // namespace

QString LessonLevelling::summary() const
{
    QStringList parts;
    // Both empty means that every task was counted in alreadyLevel, or that there were no tasks.
    if (sounds.isEmpty() && leftAlone.isEmpty())
        parts.append(QStringLiteral("Все вопросы уже одной громкости: ничего не изменено."));
    else
        parts.append(QStringLiteral("Громкость выровнена. Изменено вопросов: %1, уже были нужной громкости: %2.").arg(sounds.size()).arg(alreadyLevel));
    for (const LeftAlone &left : leftAlone)
        parts.append(QStringLiteral("Задание %1 не изменено. %2").arg(left.task).arg(left.why));
    return parts.join(QLatin1Char('\n'));
}

LessonLevelling levelLesson(const QString &lessonDir)
{
    // Asked before any task is read, so a missing meter ends the call even for a lesson without
    // sounds.
    if (!loudnessMeterAvailable())
        measureLoudness(MonoSound{}); // throws the meter's message
    const LessonTasks tasks(lessonDir);
    LessonLevelling result;
    const int count = tasks.count();
    for (int task = 1; task <= count; ++task) {
        const QString file = tasks.soundFile(task);
        if (file.isEmpty()) {
            result.leftAlone.append({task, QStringLiteral("У него нет звука.")});
            continue;
        }
        // The size is looked at before decoding, so an oversized file is not decoded at all.
        const qint64 size = QFileInfo(file).size();
        if (size > largestPlayedFile) {
            result.leftAlone.append({task, QStringLiteral("Его файл звука слишком велик (%1).").arg(displaytext::byteSize(size))});
            continue;
        }
        const std::optional<wav::Sound> read = wav::decode(file);
        if (!read || read->samples.isEmpty()) {
            result.leftAlone.append({task, QStringLiteral("Его звук викторина не проиграет.")});
            continue;
        }
        const MonoSound sound = monoSound(*read);
        if (alreadyLevel(*read, measureLoudness(sound))) {
            ++result.alreadyLevel;
            continue;
        }
        // levelSound throws for a silent or nearly silent sound; its message becomes this task's
        // reason and the loop goes on.
        try {
            result.sounds.insert(task, toWav(levelSound(sound)));
        } catch (const AppError &e) {
            result.leftAlone.append({task, e.message()});
        }
    }
    return result;
}

LessonLevelling levelLessonSounds(LessonTasks &tasks)
{
    const LessonLevelling result = levelLesson(tasks.folder());
    for (auto it = result.sounds.cbegin(); it != result.sounds.cend(); ++it)
        tasks.setSound(it.key(), it.value());
    return result;
}

} // namespace edit
