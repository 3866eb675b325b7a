// What the pupil did in one exercise, question by question, kept while it runs: the exercise
// tells the sheet each step and hands out the finished answers record at the end (or when the
// window is closed before it). No widget and no file here.
#pragma once

#include "lessonbase/answerrecord.h"
#include "platform/seams.h"

#include <QDateTime>

class AnswerSheet
{
public:
    struct Lesson
    {
        QString entry;  // the menu line as the lesson list showed it
        QString folder; // relative to the base folder
        int taskCount = 0;
    };

    // Begin: a fresh sheet for `lesson` and the ten task numbers drawn.
    void begin(const QDateTime &at, const Lesson &lesson, const QList<int> &order);
    // Next: the question for `taskNo` (its answer as the grid shows it) runs from now on.
    void ask(const QDateTime &at, int taskNo, const QString &answer);
    // The eleventh Next: no question runs any more.
    void stopAsking() { m_asking = false; }

    // What happens while a question runs; outside one these are not the pupil's answers and
    // are passed over.
    void soundStarted(const QDateTime &at, SoundOutcome outcome);
    void choice(const QDateTime &at, int cell, bool right);
    void hint();
    void repeat();

    // Whether a record is due: begun and not yet handed out.
    bool isOpen() const { return m_open; }
    // The record, ended at `at`, with the result line's date, time, name and score; the sheet is
    // closed from then on, so an exercise gives one record.
    answers::Record close(const QDateTime &at, bool finished, const QString &date, const QString &time,
                          const QString &name, int score);

private:
    answers::Question *running();

    answers::Record m_record;
    QDateTime m_questionStart; // the first start of the running question's sound
    bool m_soundStarted = false;
    bool m_asking = false;
    bool m_open = false;
};
