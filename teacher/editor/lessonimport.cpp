/*
 * Unpacks an archive into a scratch folder, checks it there, and hands the folder to the
 * waiting-lesson base class only after both have succeeded. Questions about names are answered
 * from the base folder at each call.
 */
#include "teacher/editor/lessonimport.h"

#include "teacher/editor/menu.h"
#include "teacher/editor/newlesson.h"

#include "platform/scratchfolder.h"

namespace edit {

LessonImport::LessonImport(const QString &baseDir, QByteArrayView zip, const QString &archiveName,
                           const ArchiveProgress &progress)
    : WaitingLesson(baseDir)
{
    auto scratch = std::make_unique<files::ScratchFolder>(baseDir, scratchPrefix());
    // A failure from here on drops `scratch`, which removes the folder with what was written.
    m_archive = unpackLessonArchive(zip, archiveName, *scratch, progress);
    // The checker is given the scratch folder's name, so the report's menu line and each finding
    // are put under the proposed name afterwards.
    m_report = check::checkLesson(baseDir, scratch->name());
    m_report.menuLine = m_archive.proposedName;
    for (check::Finding &finding : m_report.findings)
        finding.lesson = m_archive.proposedName;
    waitIn(std::move(scratch));
}

QString LessonImport::nameProblem(const QString &name) const
{
    return Menu(baseDir()).nameProblem(name);
}

QString LessonImport::freeName() const
{
    return freeLessonName(baseDir(), m_archive.proposedName);
}

} // namespace edit
