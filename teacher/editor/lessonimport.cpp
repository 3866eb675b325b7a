#include "teacher/editor/lessonimport.h"

#include "teacher/editor/menu.h"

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
    const QString base = m_archive.proposedName;
    if (nameProblem(base).isEmpty())
        return base;
    for (int n = 2; n < 100; ++n) {
        const QString candidate = QStringLiteral("%1 (%2)").arg(base).arg(n);
        if (nameProblem(candidate).isEmpty())
            return candidate;
    }
    return base;
}

int LessonImport::commit(const QString &name)
{
    if (!pending())
        throw AppError(QStringLiteral("Занятие уже добавлено или отброшено."));
    const QString problem = nameProblem(name);
    if (!problem.isEmpty())
        throw AppError(problem);
    // The folder first, then the line that makes the quiz list it.
    m_scratch->moveInto(name);
    try {
        const int index = Menu(m_baseDir).addLesson(name);
        m_committed = true;
        return index;
    } catch (...) {
        m_scratch->moveBack(name);
        throw;
    }
}

void LessonImport::discard()
{
    if (!pending())
        return;
    std::unique_ptr<files::ScratchFolder> scratch = std::move(m_scratch);
    scratch->remove();
}

} // namespace edit
