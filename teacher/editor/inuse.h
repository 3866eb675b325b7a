// The editor's steps that change a lesson's task numbers, or take its folder away, never happen
// under a pupil: a quiz reads each question's sound and picture by its number when it asks it,
// so a renumbering while it plays would judge the pupil's right answers wrong. While a quiz (on
// this machine or another sharing the folder) shows the lesson, such a step is refused at once
// with a message saying so; the teacher tries again when the pupils are done. Steps that change
// no number (a text, a sound, a picture, a new task at the end) go on.
#pragma once

#include "lessonbase/lessonplay.h"

#include <QString>

namespace edit {

// What the refusal tells the teacher can be done later.
inline const QString renumberLater = QStringLiteral("Задания можно будет переставлять и удалять, когда они закончат.");
inline const QString renameLater = QStringLiteral("Занятие можно будет переименовать или удалить, когда они закончат.");

// The message that refuses a step on a lesson played as `players` say.
QString playedMessage(const lessonplay::Players &players, const QString &later);

// The hold to keep while the step runs on `lessonDir`; throws AppError with playedMessage when
// the lesson is played.
lessonplay::EditHold keepPupilsOut(const QString &lessonDir, const QString &later);

} // namespace edit
