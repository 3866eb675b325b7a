/*
 * Builds the record of one exercise step by step. begin empties it and opens the sheet, ask
 * appends a question, and the later steps write into the last question. They reach it through
 * running(), which gives null unless the sheet is open and a question is being asked, so a step
 * outside that changes nothing. close returns a copy and shuts the sheet until the next begin.
 */
#include "quiz/exercise/answersheet.h"

#include <QCoreApplication>
#include <QSysInfo>

namespace {

answers::SoundState soundState(SoundOutcome outcome)
{
    switch (outcome) {
    case SoundOutcome::Played:
        return answers::SoundState::Played;
    case SoundOutcome::Missing:
        return answers::SoundState::Missing;
    case SoundOutcome::NoOutput:
        return answers::SoundState::NoOutput;
    }
    return answers::SoundState::Unknown;
}

} // namespace

void AnswerSheet::begin(const QDateTime &at, const Lesson &lesson, const QList<int> &order)
{
    m_record = answers::Record{};
    m_record.lessonEntry = lesson.entry;
    m_record.lessonFolder = lesson.folder;
    m_record.taskCount = lesson.taskCount;
    m_record.order = order;
    m_record.began = at;
    m_asking = false;
    m_open = true;
}

void AnswerSheet::ask(const QDateTime &at, int taskNo, const QString &answer)
{
    answers::Question q;
    q.taskNo = taskNo;
    q.answer = answer;
    q.heart = false; // the hearts stand hidden until a right answer shows one
    m_record.questions.append(q);
    // Until its sound is started, the question's time counts from the moment it was asked.
    m_questionStart = at;
    m_soundStarted = false;
    m_asking = true;
}

answers::Question *AnswerSheet::running()
{
    // The pointer leads into the list, so use it at once: the next append may move the questions.
    return m_open && m_asking && !m_record.questions.isEmpty() ? &m_record.questions.last() : nullptr;
}

// The times count from the first start; a repeat that was heard makes the question heard even
// when its first start was not.
void AnswerSheet::soundStarted(const QDateTime &at, SoundOutcome outcome)
{
    answers::Question *q = running();
    if (!q)
        return;
    // Missing and then Played ends as Played; Played and then Missing stays Played.
    if (!m_soundStarted || outcome == SoundOutcome::Played)
        q->sound = soundState(outcome);
    if (!m_soundStarted)
        m_questionStart = at;
    m_soundStarted = true;
}

void AnswerSheet::choice(const QDateTime &at, int cell, bool right)
{
    if (answers::Question *q = running()) {
        // Asked at 0 s, sound first started at 2 s, chosen at 5 s: the choice is stored with 3000
        // ms.
        q->choices.append(answers::Choice{cell, right, m_questionStart.msecsTo(at)});
        // The latest choice decides: right and then wrong leaves the heart false.
        q->heart = right;
    }
}

void AnswerSheet::hint()
{
    if (answers::Question *q = running())
        ++q->hints;
}

void AnswerSheet::repeat()
{
    if (answers::Question *q = running())
        ++q->repeats;
}

answers::Record AnswerSheet::close(const QDateTime &at, bool finished, const QString &date, const QString &time,
                                   const QString &name, int score)
{
    m_record.finished = finished;
    m_record.date = date;
    m_record.time = time;
    m_record.name = name;
    m_record.score = score;
    m_record.ended = at;
    m_record.host = QSysInfo::machineHostName();
    m_record.programVersion = QCoreApplication::applicationVersion();
    // From here running() gives null, so later steps leave the record unchanged.
    m_open = false;
    m_asking = false;
    return m_record;
}
