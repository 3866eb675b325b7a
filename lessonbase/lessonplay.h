// Which lessons quizzes are playing, told across the machines that share them: a quiz that shows
// a lesson announces it until it shows another or ends, and the teacher's editor claims the
// lesson before a step that changes its task numbers (platform/presencelock). The lock file lies
// beside the lesson folder, in the folder that holds it (for a lesson of the menu, the base
// folder), with a range of its own for each lesson folder's name. Not inside the lesson folder:
// the editor's renumbering puts a new folder in its place, and saving a task's text puts a new
// file in place of the old one, and a lock on what was replaced would be seen by nobody; and
// pupils may make files in the base folder, not in the teacher's lesson folders.
#pragma once

#include "platform/presencelock.h"

#include <QString>

namespace lessonplay {

inline constexpr char16_t lockFileName[] = u".zanyatiya.lock";

// How long a quiz about to show a lesson waits while the editor renumbers it: longer than
// renumbering a whole lesson takes on a slow network share.
inline constexpr int editorWaitMs = 10000;

struct Place
{
    QString lockFile; // empty when there is no such lesson folder
    presence::Range range;
};

// Where the lesson folder `lessonDir` (found whatever its letter case) is announced.
Place placeOf(const QString &lessonDir);

// The quiz's announcement that it shows the lesson, waiting while the editor renumbers it; empty
// when it cannot be made (the quiz then plays as before).
presence::Announcement announce(const QString &lessonDir, int waitMs = editorWaitMs);

// Who plays a lesson, as the editor sees it.
struct Players
{
    int quizzes = 0;      // quizzes showing it (quizzes that happened to share a seat count once)
    bool editing = false; // another teacher's program is changing it right now
    bool inside = false;  // a lesson kept inside its folder is shown by a quiz
    bool any() const { return quizzes > 0 || editing || inside; }
};

// The editor's hold on a lesson while it renumbers or removes its tasks: nobody plays it, and a
// quiz about to show it meanwhile waits until the hold ends (where no quiz has ever announced a
// lesson beside it, there is no lock file yet and nothing to hold). When someone plays it,
// nothing is held and `players` says who.
struct EditHold
{
    presence::Claim claim;
    Players players;
};
EditHold holdForEditing(const QString &lessonDir);

} // namespace lessonplay
