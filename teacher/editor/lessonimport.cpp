#include "teacher/editor/lessonimport.h"

#include "teacher/editor/menu.h"
#include "teacher/editor/newlesson.h"

#include "platform/scratchfolder.h"

namespace edit {

LessonImport::LessonImport(const QString &baseDir, QByteArrayView zip, const QString &archiveName,
                           const ArchiveProgress &progress)
    : m_baseDir(baseDir)
{
    auto scratch = std::make_unique<files::ScratchFolder>(baseDir, scratchPrefix());
    // A failure from here on drops `scratch`, which removes the folder with what was written.
    m_archive = unpackLessonArchive(zip, archiveName, *scratch, progress);
    m_report = check::checkLesson(baseDir, scratch->name());
    m_report.menuLine = m_archive.proposedName;
    for (check::Finding &finding : m_report.findings)
        finding.lesson = m_archive.proposedName;
    m_scratch = std::move(scratch);
}

LessonImport::~LessonImport() = default;

QString LessonImport::scratchPath() const
{
    return m_scratch ? m_scratch->path() : QString();
}

QString LessonImport::nameProblem(const QString &name) const
{
    return Menu(m_baseDir).nameProblem(name);
}

QString LessonImport::freeName() const
{
    return freeLessonName(m_baseDir, m_archive.proposedName);
}

int LessonImport::commit(const QString &name)
{
    if (!pending())
        throw AppError(QStringLiteral("Занятие уже добавлено или отброшено."));
    const int index = putLessonInPlace(*m_scratch, m_baseDir, name);
    m_committed = true;
    return index;
}

void LessonImport::discard()
{
    if (!pending())
        return;
    std::unique_ptr<files::ScratchFolder> scratch = std::move(m_scratch);
    scratch->remove();
}

} // namespace edit
