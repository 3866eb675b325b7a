// The exercise apart from the window: the class that carries one exercise from Load to the
// result line and the answers record, and the rules it uses (the draw of the ten task numbers,
// the score steps).
#pragma once

#include "lessonbase/lesson.h"
#include "lessonbase/lessonplay.h"
#include "lessonbase/regional.h"
#include "platform/seams.h"
#include "quiz/exercise/answersheet.h"

#include <QDateTime>
#include <QString>

#include <array>

namespace exercise {

inline constexpr int rightStep = 20, wrongStep = -10, hintStep = -5;

// The integer part of r * (n + 1) for a uniform r in [0, 1), 0 replaced by 1: a number in 1..n
// (1 when n is 0) with 1 twice as likely as any other.
int drawNumber(RandomSource &random, int n);
// The draw for short lessons (n <= 10): ten numbers, repeats allowed.
std::array<int, 10> Do9(RandomSource &random, int n);
// The draw for long lessons (n > 10): ten different numbers. With n <= 10 there may not be ten
// different ones, so it draws as Do9 does instead.
std::array<int, 10> Do10(RandomSource &random, int n);

// The final score as the window shows it.
QString scoreLine(int bank);

} // namespace exercise

// One exercise: the pupil, the base and lesson folders, the task table, the ten questions drawn,
// the question running and the score, and the answers sheet of what the pupil did. Each step of
// the window calls one method and shows what it returns; nothing here knows a widget.
class Exercise
{
public:
    Exercise(RandomSource &random, Clock &clock);

    // Load: a new pupil at a base folder; the score starts again from 0.
    void load(const QString &pupilName, const QString &baseDir);
    // Show task: the lesson's answer texts into the task table. Returns the task count; 0 means
    // the folder holds no exercise. An unreadable task file throws InOutError. `menuEntry` is the
    // menu line the pupil chose, for the answers record. From here until another lesson is shown
    // or the exercise goes, the lesson is announced as played (lessonbase/lessonplay), so that the
    // teacher's editor does not renumber its tasks under the pupil.
    int loadLesson(const QString &lessonDir, const QString &menuEntry = {});
    // The folder the question sounds and pictures come from, when the pupil opens another one.
    void setLessonDir(const QString &lessonDir) { m_lessonDir = lessonDir; }

    // Begin: ten task numbers drawn, Do9 for up to ten tasks, Do10 above; no question yet. The
    // answers sheet starts here.
    void begin();

    struct Question
    {
        bool ended = false; // the eleventh Next: no question, the exercise ends
        QString taskNo;     // the task's number as text: the expected cell number
        QString sound, picture;
    };
    // Next: the following question, or the end.
    Question next();

    struct Judgement
    {
        bool right = false;
        QString sound; // the right or the wrong sound of the base folder
        int heart = 0; // the question (1..10) whose heart shows (right) or hides (wrong); 0 none
        QString caption; // "МОЛОДЕЦ !" or "ВНИМАТЕЛЬНЕЙ !"; empty right after the end
    };
    // The pupil chose the cell with this number (row * 5 + column + 1).
    Judgement judge(int cell);

    // Hint: the expected answer's text, for five points (task 1's before any question).
    QString hint();
    // The running question's sound.
    QString questionSound() const;
    // Repeat: the running question's sound once more.
    QString repeat();
    // The window started the running question's sound (on Next or Repeat) and this became of it.
    void soundStarted(SoundOutcome outcome);

    // The end: the result line appended to the results file, then the answers record to the
    // answers file; returns the final score line. Throws InOutError when the result line cannot
    // be written; calling again retries. The record never throws: a failure to write it takes
    // one line of standard error.
    QString finish(const regional::RegionalSettings &settings);
    // The window is closed: an exercise begun and not ended leaves its record, unfinished, with
    // the score so far; the results file gets nothing.
    void leave(const regional::RegionalSettings &settings);

    QString baseFile(const QString &name) const;
    const QString &pupilName() const { return m_pupilName; }
    const QString &baseDir() const { return m_baseDir; }
    const QString &lessonDir() const { return m_lessonDir; }
    const lesson::TaskTable &taskText() const { return m_taskText; }
    int taskCount() const { return m_taskCount; }
    int order(int question) const { return m_order.at(question); } // 1..10
    int questionNo() const { return m_questionNo; }
    int bank() const { return m_bank; }
    const QString &taskNo() const { return m_taskNo; }

private:
    void closeRecord(const QDateTime &at, bool finished, const regional::RegionalSettings &settings);

    RandomSource &m_random;
    Clock &m_clock;
    QString m_pupilName, m_baseDir, m_lessonDir;
    AnswerSheet::Lesson m_lesson; // the lesson as chosen on Show task
    AnswerSheet m_sheet;
    presence::Announcement m_playing;
    QString m_answersTrouble; // the last failure to write a record told on standard error
    lesson::TaskTable m_taskText;
    int m_taskCount = 0;
    std::array<int, 11> m_order{}; // 1..10
    int m_questionNo = 0;
    int m_bank = 0;
    QString m_taskNo; // also the expected cell number; empty before the first question
};
