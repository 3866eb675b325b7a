/*
 * Runs the whole check in one call, with findings on one stream and the summary on the other, so a
 * script can read the finding lines without the count mixed in.
 */
#include "teacher/lessons/checkcommand.h"

#include "platform/files.h"
#include "teacher/lessons/checker.h"

namespace check {

int runCheckCommand(const QString &baseDir, QTextStream &out, QTextStream &err)
{
    if (files::findFolder(baseDir).isEmpty()) {
        err << QStringLiteral("velgo-teacher: нет такой папки: %1").arg(baseDir) << Qt::endl;
        return 2;
    }
    const BaseReport report = checkBase(baseDir);
    for (const Finding &finding : report.allFindings())
        out << findingLine(finding) << '\n';
    out.flush();
    // Only errors affect the exit code: three warnings and no error still give 0.
    const int errors = report.count(Severity::Error);
    err << QStringLiteral("Ошибок: %1, предупреждений: %2, сведений: %3")
               .arg(errors)
               .arg(report.count(Severity::Warning))
               .arg(report.count(Severity::Information))
        << Qt::endl;
    return errors > 0 ? 1 : 0;
}

} // namespace check
