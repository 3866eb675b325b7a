/*
 * Words the checker's findings as lines of text and shows them with a row for the lesson's name
 * and two buttons. The constructor makes the lines once, and both the list on screen and
 * findings() draw on that copy. The name row alone decides whether the lesson can be accepted;
 * findings are shown but block nothing. Closing the dialog only records the answer, and the name
 * is then read through lessonName().
 */
#include "teacher/editor/archivedialog.h"

#include "platform/plural.h"
#include "teacher/editor/lessonnamerow.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

QStringList editorFindingLines(const QList<check::Finding> &findings)
{
    QStringList lines;
    for (const check::Finding &f : findings) {
        // A finding with task 3 gets "задание 3: " before its text; one with task 0 or less gets
        // no place at all.
        const QString place = f.task > 0 ? QStringLiteral("задание %1: ").arg(f.task) : QString();
        // One arg() call fills all three places in a single pass, so a "%1" inside a finding's
        // text is left as it stands.
        lines.append(QStringLiteral("%1: %2%3").arg(check::severityName(f.severity), place, f.editorText()));
    }
    return lines;
}

ArchiveDialog::ArchiveDialog(const QString &baseDir, const QString &archiveName, const QString &proposedName,
                             const check::LessonInfo &report, QWidget *parent)
    : QDialog(parent), m_name(new LessonNameRow(baseDir, proposedName, this)), m_findings(editorFindingLines(report.findings))
{
    setWindowTitle(QStringLiteral("Импорт занятия"));
    setObjectName(QStringLiteral("archiveDialog"));
    auto *column = new QVBoxLayout(this);
    auto *what = new QLabel(QStringLiteral("Файл «%1»: занятие «%2», %3.")
                                .arg(archiveName, proposedName,
                                     counted(int(report.tasks.size()), QStringLiteral("задание"), QStringLiteral("задания"),
                                             QStringLiteral("заданий"))),
                            this);
    // The names come from outside the program; as plain text, a name that holds tags is not drawn
    // as markup.
    what->setTextFormat(Qt::PlainText);
    what->setWordWrap(true);
    column->addWidget(what);
    auto *caption = new QLabel(QStringLiteral("&Проверка занятия до того, как оно добавлено:"), this);
    auto *list = new QListWidget(this);
    list->setObjectName(QStringLiteral("archiveFindings"));
    list->setAccessibleName(QStringLiteral("Проверка занятия из файла"));
    list->setWordWrap(true);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The reassuring line goes into the widget only, so findings() stays empty when nothing was
    // found.
    list->addItems(m_findings.isEmpty() ? QStringList{QStringLiteral("Замечаний нет.")} : m_findings);
    caption->setBuddy(list);
    column->addWidget(caption);
    column->addWidget(list, 1);
    column->addWidget(m_name);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *add = buttons->addButton(QStringLiteral("Добавить"), QDialogButtonBox::AcceptRole);
    add->setObjectName(QStringLiteral("add"));
    buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("cancel"));
    // The signal tells of later changes only, so the button's first state has to be read from the
    // row.
    add->setEnabled(m_name->acceptable());
    connect(m_name, &LessonNameRow::acceptableChanged, add, &QPushButton::setEnabled);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons);
    resize(640, 420);
}

QString ArchiveDialog::lessonName() const
{
    return m_name->name();
}
