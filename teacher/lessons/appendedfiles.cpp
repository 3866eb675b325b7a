/*
 * Finds out whether the results file and the answers file of a base folder could be written to.
 * appendedFileFindings puts both through the same check and gathers the problems in one list,
 * which stays empty when neither has any. Lost results count as an error, lost answers only as a
 * warning.
 */
#include "teacher/lessons/appendedfiles.h"

#include "lessonbase/answerrecord.h"
#include "lessonbase/resultline.h"
#include "platform/files.h"

#include <QFileInfo>

namespace check {

namespace {

// A file the quiz appends to: found and writable, or else one the base folder lets it make.
// `lost` says what would not be saved.
void checkAppendedFile(const QString &baseDir, const QString &path, const QString &name, Severity severity, const QString &lost,
                       QList<Finding> &out)
{
    auto add = [&out, severity](const QString &problem, const QString &fix) {
        out.append(Finding{QString(), -1, 0, severity, problem, fix, QString()});
    };
    const QString found = files::findFile(path);
    const QString fix = QStringLiteral("Разрешите запись в файл %1 и в папку базы.").arg(name);
    // An existing file is judged by its own permission alone; the base folder's matters only when
    // the file has yet to be made.
    if (!found.isEmpty()) {
        if (!QFileInfo(found).isWritable())
            add(QStringLiteral("В файл %1 нельзя писать: %2").arg(name, lost), fix);
        return;
    }
    // A folder with the file's name has to be caught here, or it would pass for a missing file in
    // the check below.
    if (!files::findFolder(path).isEmpty()) {
        add(QStringLiteral("%1 здесь папка, а не файл: %2").arg(name, lost), QStringLiteral("Переименуйте или уберите папку %1.").arg(name));
        return;
    }
    if (!QFileInfo(baseDir).isWritable())
        add(QStringLiteral("В папке базы нельзя создать %1: %2").arg(name, lost), fix);
}

} // namespace

QList<Finding> appendedFileFindings(const QString &baseDir)
{
    QList<Finding> out;
    checkAppendedFile(baseDir, results::filePath(baseDir), QString::fromUtf16(results::fileName), Severity::Error,
                      QStringLiteral("результат ученика не сохранится."), out);
    checkAppendedFile(baseDir, answers::filePath(baseDir), QString::fromUtf16(answers::fileName), Severity::Warning,
                      QStringLiteral("ответы по вопросам не сохранятся, и учитель не увидит, в каких вопросах ошибаются."), out);
    return out;
}

} // namespace check
