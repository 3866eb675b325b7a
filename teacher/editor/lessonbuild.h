// A whole lesson built at once from the teacher's words (a list, a folder of pictures and sounds,
// a vocabulary file): every task's text, a sound for every question (the task's own sound file,
// else its text spoken in the base folder's voice), each levelled to the one loudness, and its
// picture made ready for the quiz. The lesson is built in a fresh hidden folder inside the base
// folder, which no menu names, and only a whole lesson is put in place; cancelled or failed, the
// folder goes with everything in it.
#pragma once

#include "teacher/editor/import/taskdraft.h"
#include "teacher/editor/newlesson.h"
#include "teacher/editor/speechvoice.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace edit {

// One task as the teacher's source gives it.
struct NewTask
{
    QString origin;      // where it comes from, for the notes: "строка 12", "кошка.jpg"
    QStringList lines;   // its N.txt: the hint lines, then the answer
    QString spoken;      // what the synthesizer reads when there is no sound file; empty: the hint, else the answer
    QString soundFile;   // empty: none
    QString pictureFile; // empty: none

    QString textToSpeak() const;

    // The task a reader's draft becomes.
    static NewTask from(const TaskDraft &draft);
};

// Something the teacher is told afterwards about one task: a file that could not be taken, and
// what was done instead.
struct BuildNote
{
    int task = 0;
    QString origin;
    QString text;
};

// Told as tasks are finished; returning false stops the work (Cancelled is thrown, nothing stays).
using BuildProgress = std::function<bool(int done, int total)>;

class LessonBuild : public WaitingLesson
{
public:
    // The sounds are levelled and the pictures scaled on this many threads at most (the speech
    // synthesizer, one per process, speaks on the caller's).
    static constexpr int mostThreads = 4;

    // Builds `tasks` (1 to 35, in their order) into a hidden folder of `baseDir`. Throws AppError
    // when it cannot (the synthesizer missing, a text the lesson files cannot hold, a failed
    // write), Cancelled when stopped; either way nothing is left behind.
    LessonBuild(const QString &baseDir, const QList<NewTask> &tasks, const SpeechVoice &voice, const BuildProgress &progress = {});

    int taskCount() const { return m_count; }
    // The tasks whose own file could not be taken, in task order.
    const QList<BuildNote> &notes() const { return m_notes; }

    static QString scratchPrefix() { return QStringLiteral(".velgo-build-"); }

private:
    QList<BuildNote> m_notes;
    int m_count = 0;
};

} // namespace edit
