// Feeds arbitrary bytes to the word-list reader and checks what must hold of any list: its lines
// are within the caps and none is blank; written back as RFC 4180 with the separator found and
// read again with that separator, every line has the same fields; and of the drafts made from
// it, at most a lesson's worth can become tasks, numbered from 1, each with task lines the
// lesson files can hold.
#include "teacher/editor/import/wordlist.h"

#include "lessonbase/lesson.h"

#include <QDir>

#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace {

// An empty folder of our own, so file names are looked for where nothing is.
const QString &folder()
{
    static const QString dir = [] {
        const QString path = QStringLiteral("/tmp/velgo-wordlist-fuzz-%1").arg(::getpid());
        QDir().mkpath(path);
        return path;
    }();
    return dir;
}

QString quoted(const QString &field)
{
    QString out = field;
    out.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const edit::WordList list = edit::wordListFromBytes(bytes, folder());
    if (list.lines.size() > edit::maxListLines || list.roles.size() != list.columns)
        abort();
    int previous = 0;
    bool cut = false;
    for (const edit::DraftProblem &problem : list.problems)
        cut = cut || problem.kind == edit::DraftProblemKind::LeftOut || problem.kind == edit::DraftProblemKind::OpenQuote;
    QString written;
    for (const edit::ListLine &line : list.lines) {
        if (line.line <= previous || line.fields.isEmpty() || line.fields.size() > edit::maxListColumns)
            abort();
        if (list.separator.isNull() && line.fields.size() != 1)
            abort();
        previous = line.line;
        QStringList fields;
        for (const QString &field : line.fields)
            fields.append(quoted(field));
        written += fields.join(list.separator.isNull() ? QString() : QString(list.separator)) + QStringLiteral("\r\n");
    }
    if (list.columns > 0 && list.roles.count(edit::ColumnRole::Answer) != 1)
        abort();

    if (!cut) {
        const edit::WordList again = edit::wordListFromText(written, folder(), list.separator);
        if (again.lines.size() != list.lines.size())
            abort();
        for (qsizetype i = 0; i < list.lines.size(); ++i)
            if (again.lines.at(i).fields != list.lines.at(i).fields)
                abort();
    }

    const QList<edit::TaskDraft> drafts = edit::listDrafts(list);
    int task = 0;
    for (const edit::TaskDraft &draft : drafts) {
        if (!draft.importable())
            continue;
        if (draft.task != ++task || draft.answer.isEmpty() || draft.answer.contains(QLatin1Char('\n')))
            abort();
        for (const QString &line : draft.taskLines())
            if (!edit::unwritableCharacters(line).isEmpty())
                abort();
    }
    if (task > lesson::maxTasks)
        abort();
    return 0;
}
