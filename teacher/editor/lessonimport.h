// A lesson from an archive added to a base folder in two steps, so the teacher sees what the
// checker finds in it before it is added: first it is unpacked into a fresh hidden folder inside
// the base folder and checked there; then it is either put in place under the name the teacher
// chose, with its line at the end of "menu.txt", or thrown away. The quiz never sees a lesson
// half unpacked: the hidden folder is in no menu, and the folder gets its name only when whole.
#pragma once

#include "teacher/editor/lessonarchive.h"
#include "teacher/editor/newlesson.h"
#include "teacher/lessons/checker.h"

namespace edit {

class LessonImport : public WaitingLesson
{
public:
    // Unpacks and checks `zip` (named `archiveName` in messages); the long part, told to
    // `progress`. Throws AppError (Cancelled when stopped) and then leaves nothing behind.
    LessonImport(const QString &baseDir, QByteArrayView zip, const QString &archiveName,
                 const ArchiveProgress &progress = {});

    const LessonArchive &archive() const { return m_archive; }
    // The checker's report on the unpacked lesson (its findings name the proposed lesson).
    const check::LessonInfo &report() const { return m_report; }
    const QString &proposedName() const { return m_archive.proposedName; }
    // The proposed name, or the first of "name (2)", "name (3)", ... that the base folder has not.
    QString freeName() const;
    // Why `name` cannot be the lesson's name in this base folder (it exists already, ...), or "".
    QString nameProblem(const QString &name) const;

    static QString scratchPrefix() { return QStringLiteral(".velgo-import-"); }

private:
    LessonArchive m_archive;
    check::LessonInfo m_report;
};

} // namespace edit
