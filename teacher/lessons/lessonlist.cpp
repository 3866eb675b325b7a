/*
 * Fills a list widget from a report's lessons and marks each by the findings it carries. Rows are
 * added in the order given and are not sorted, so a row number is also an index into the report's
 * lessons, and LessonsView selects by it.
 */
#include "teacher/lessons/lessonlist.h"

#include "teacher/lessons/severitystyle.h"

LessonList::LessonList(QWidget *parent)
    : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
}

QString LessonList::shownName(const QString &menuLine)
{
    if (menuLine.isEmpty())
        return QStringLiteral("(пустая строка)");
    QString shown = menuLine;
    return shown.replace(QLatin1Char('\n'), QLatin1Char(' '));
}

void LessonList::setLessons(const QList<check::LessonInfo> &lessons)
{
    clear();
    for (const check::LessonInfo &lesson : lessons) {
        auto *item = new QListWidgetItem(shownName(lesson.menuLine), this);
        int errors = 0, warnings = 0;
        for (const check::Finding &f : lesson.findings) {
            errors += f.severity == check::Severity::Error;
            warnings += f.severity == check::Severity::Warning;
        }
        // Errors outrank warnings: one error and five warnings give the error colour, while
        // information alone leaves the default colour.
        if (errors > 0)
            item->setForeground(severityColour(check::Severity::Error));
        else if (warnings > 0)
            item->setForeground(severityColour(check::Severity::Warning));
        item->setToolTip(QStringLiteral("Заданий: %1, ошибок: %2, предупреждений: %3")
                             .arg(lesson.tasks.size())
                             .arg(errors)
                             .arg(warnings));
    }
}
