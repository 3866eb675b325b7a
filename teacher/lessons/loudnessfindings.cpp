/*
 * Turns the measurements of a lesson's questions into findings in two passes: the first takes
 * medians over the audible questions, the second judges each question by itself and against those
 * medians. Silence, clipping and a late start need no comparison; level and length are judged only
 * when enough audible questions exist. Findings follow the order of the input sounds.
 */
#include "teacher/lessons/loudnessfindings.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace check {

namespace {

// Relative judgements need a few questions to tell "the lesson's own" from one odd question.
constexpr int fewestCompared = 3;

// Sorts its own copy, so the caller's order stays. The list must not be empty: with n = 0 the even
// branch would read index -1. For 2, 4, 10, 20 it gives 7.
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values.at(n / 2) : (values.at(n / 2 - 1) + values.at(n / 2)) / 2;
}

// Uses a decimal comma whatever the system's locale: 1500 ms reads 1,5.
QString seconds(int ms)
{
    return QLocale(QLocale::Russian).toString(ms / 1000.0, 'f', 1);
}

const QString levelFix = QStringLiteral("На странице «Правка занятий» нажмите «Выровнять громкость»: все вопросы занятия станут "
                                        "одной громкости, тишина в начале и в конце будет обрезана.");
const QString newSoundFix = QStringLiteral("Дайте вопросу новый звук на странице «Правка занятий»: «Записать», «Из файла...» "
                                           "или «Озвучить текст».");

} // namespace

QList<Finding> loudnessFindings(const QString &lesson, const QList<QuestionSound> &sounds)
{
    QList<Finding> out;
    const auto add = [&](int task, const QString &problem, const QString &fix) {
        out.append(Finding{lesson, -1, task, Severity::Warning, problem, fix, QString()});
    };
    QList<double> loudness, lengths;
    for (const QuestionSound &q : sounds) {
        // Near-silent questions stay out of both medians, or they would drag down what counts as
        // usual.
        if (!q.loudness.nearSilent()) {
            loudness.append(q.loudness.integrated);
            lengths.append(q.loudness.durationMs);
        }
    }
    // Five sounds of which three are near silent leave two, too few to compare; the zeros below
    // are then never read.
    const bool compared = loudness.size() >= fewestCompared;
    const double usualLoudness = compared ? median(loudness) : 0;
    const double usualLength = compared ? median(lengths) : 0;

    for (const QuestionSound &q : sounds) {
        const edit::Loudness &m = q.loudness;
        if (m.silent) {
            add(q.task, QStringLiteral("В звуке вопроса одна тишина: ученик ничего не услышит."), newSoundFix);
            continue;
        }
        // An infinite loudness cannot be rounded to a usable number, so the message says 99
        // instead. The continue keeps the question from also being called too quiet or too long.
        if (m.nearSilent()) {
            add(q.task,
                QStringLiteral("Вопрос почти не слышен (на %1 дБ тише обычного): если его усилить, вместо голоса будет шум.")
                    .arg(std::isfinite(m.integrated) ? std::lround(edit::targetLoudness - m.integrated) : 99),
                newSoundFix);
            continue;
        }
        // With a median of -20, a question at -27 is told as 7 dB quieter; a gap of exactly
        // loudnessSpreadLu passes. No continue follows, so one question can collect several
        // warnings.
        if (compared && std::abs(m.integrated - usualLoudness) > loudnessSpreadLu) {
            const long by = std::lround(std::abs(m.integrated - usualLoudness));
            add(q.task,
                m.integrated < usualLoudness
                    ? QStringLiteral("Вопрос намного тише остальных вопросов занятия (на %1 дБ): его могут не расслышать.").arg(by)
                    : QStringLiteral("Вопрос намного громче остальных вопросов занятия (на %1 дБ): после тихих он оглушит.").arg(by),
                levelFix);
        }
        if (m.clippedRuns > 0)
            add(q.task,
                QStringLiteral("Звук вопроса искажён: его записали слишком громко, и волна срезана (срезанных мест: %1).")
                    .arg(m.clippedRuns),
                QStringLiteral("Дайте вопросу новый звук на странице «Правка занятий»: «Записать» (тише или подальше от "
                               "микрофона), «Из файла...» или «Озвучить текст»; выравнивание громкости искажения не убирает."));
        if (m.leadingSilenceMs > leadingSilenceMs)
            add(q.task,
                QStringLiteral("Голос начинается только через %1 с тишины: ученик может решить, что звука нет.")
                    .arg(seconds(m.leadingSilenceMs)),
                levelFix);
        // With a median of 3000 ms, a question of 7000 ms exceeds both limits, 5000 and 6000. If
        // trimmed comes to 4500, levelling is advised; at 6500, a shorter recording.
        if (compared && m.durationMs > longQuestionMs && m.durationMs > longerThanMedian * usualLength) {
            // Mostly silence: levelling cuts it; a long question itself is said again, shorter.
            const int trimmed = m.voiceMs() + 2 * edit::silenceMarginMs;
            const bool stillLong = trimmed > longQuestionMs && trimmed > longerThanMedian * usualLength;
            add(q.task,
                QStringLiteral("Вопрос длится %1 с, больше чем вдвое дольше остальных (обычно %2 с).")
                    .arg(seconds(m.durationMs), seconds(int(usualLength))),
                stillLong ? QStringLiteral("Запишите вопрос короче на странице «Правка занятий»: «Записать», «Из файла...» "
                                           "или «Озвучить текст».")
                          : levelFix);
        }
    }
    return out;
}

// Task 0 means no single question: the editor's findings list adds a task prefix only above 0.
Finding loudnessNotMeasured(const QString &lesson, const QString &why)
{
    return Finding{lesson, -1, 0, Severity::Information,
                   QStringLiteral("Громкость вопросов не проверена. %1").arg(why),
                   QStringLiteral("Установите пакет libebur128-1, и проверка громкости заработает."), QString()};
}

} // namespace check
