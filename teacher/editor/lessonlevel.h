// The sounds of a whole lesson brought to one loudness: each task's N.wav read as the quiz reads
// it, levelled (loudness.h) and handed back as the new file's bytes, so that the caller writes
// them all in one step of its own.
#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

namespace edit {

class LessonTasks;

struct LessonLevelling
{
    struct LeftAlone
    {
        int task = 0;
        QString why;
    };
    QMap<int, QByteArray> sounds; // task -> its levelled WAV file, only for the sounds that change
    int alreadyLevel = 0;         // sounds left as they are: trimmed and at the loudness already
    QList<LeftAlone> leftAlone;   // sounds that could not be levelled (none, unreadable, silent)

    // What the teacher is told afterwards, in a sentence or three.
    QString summary() const;
};

// Reads and levels every task's sound of the lesson folder; writes nothing. Throws AppError when
// the loudness meter is missing.
LessonLevelling levelLesson(const QString &lessonDir);

// levelLesson, its new sounds written through `tasks` (each file whole under a temporary name
// first); what was done.
LessonLevelling levelLessonSounds(LessonTasks &tasks);

} // namespace edit
