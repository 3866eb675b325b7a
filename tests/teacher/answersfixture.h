// Answers records for the teacher's program's tests, made as the quiz writes them.
#pragma once

#include "lessonbase/answerrecord.h"

#include <QRegularExpression>
#include <QStringList>

namespace fixture {

// A finished exercise of `lesson` with the result line's date, time, name and score.
inline answers::Record record(const QString &date, const QString &time, const QString &name, int score,
                              const QString &lesson = QStringLiteral("Урок"), bool finished = true)
{
    answers::Record r;
    r.date = date;
    r.time = time;
    r.name = name;
    r.score = score;
    r.lessonEntry = lesson;
    r.lessonFolder = lesson;
    r.taskCount = 10;
    r.finished = finished;
    return r;
}

// A question: task number, answer, and its choices as "cell+ms" (right) or "cell-ms" (wrong).
inline answers::Question question(int taskNo, const QString &answer, const QStringList &choices, int hints = 0,
                                  answers::SoundState sound = answers::SoundState::Played)
{
    answers::Question q;
    q.taskNo = taskNo;
    q.answer = answer;
    q.hints = hints;
    q.sound = sound;
    for (const QString &c : choices) {
        const qsizetype sign = c.indexOf(QRegularExpression(QStringLiteral("[+-]")));
        q.choices.append(answers::Choice{c.left(sign).toInt(), c.at(sign) == QLatin1Char('+'), c.mid(sign + 1).toLongLong()});
    }
    return q;
}

inline QByteArray jsonLines(const QList<answers::Record> &records)
{
    QByteArray bytes;
    for (const answers::Record &r : records)
        bytes += answers::toJsonLine(r);
    return bytes;
}

} // namespace fixture
