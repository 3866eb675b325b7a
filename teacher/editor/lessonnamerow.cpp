/*
 * Keeps a name field and the reason its name is refused in step: a change of the text, typed or
 * set by code, runs judge, which stores the problem, shows it and signals when acceptability
 * flips. propose passes a suggestion through setName's cleaning and then swaps it for a free name
 * if the base has that one. Characters the validator refuses are explained in the same label.
 */
#include "teacher/editor/lessonnamerow.h"

#include "teacher/editor/menu.h"
#include "teacher/editor/newlesson.h"
#include "teacher/editor/writable.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

LessonNameRow::LessonNameRow(const QString &baseDir, const QString &proposed, QWidget *parent)
    : QWidget(parent), m_base(baseDir), m_field(new QLineEdit(this)), m_why(new QLabel(this))
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    auto *caption = new QLabel(QStringLiteral("&Название занятия:"), this);
    caption->setBuddy(m_field);
    m_field->setObjectName(QStringLiteral("lessonName"));
    m_field->setAccessibleName(QStringLiteral("Название занятия"));
    m_field->setToolTip(QStringLiteral("Так занятие увидит ученик в списке"));
    auto *validator = new edit::CodePageValidator(m_field);
    m_field->setValidator(validator);
    m_why->setObjectName(QStringLiteral("lessonNameProblem"));
    m_why->setTextFormat(Qt::PlainText);
    m_why->setWordWrap(true);
    grid->addWidget(caption, 0, 0);
    grid->addWidget(m_field, 0, 1);
    grid->addWidget(m_why, 1, 1);
    connect(validator, &edit::CodePageValidator::refused, m_why, &QLabel::setText);
    connect(m_field, &QLineEdit::textChanged, this, &LessonNameRow::judge);

    propose(proposed);
    // textEdited comes from the user's typing and not from setText, so a proposal does not count
    // as typed.
    connect(m_field, &QLineEdit::textEdited, this, [this] { m_typed = true; });
}

void LessonNameRow::propose(const QString &proposed)
{
    setName(proposed);
    const QString cleaned = name();
    const QString free = edit::freeLessonName(m_base, cleaned);
    if (free != cleaned && !cleaned.isEmpty()) {
        setName(free);
        // Written after setName, because judge has just overwritten the label there; the next
        // change of the text replaces this note.
        m_why->setText(QStringLiteral("Занятие «%1» уже есть; предложено «%2». Можно дать и другое название.").arg(cleaned, free));
    }
}

QString LessonNameRow::name() const
{
    return m_field->text().trimmed();
}

void LessonNameRow::setName(const QString &name)
{
    // What a folder name may not hold, or the lesson files cannot, is left out of a proposal
    // rather than refusing it whole.
    QString writable;
    for (const QChar c : name) {
        // A forbidden character becomes a space so that words stay apart: "Unit 1/2" gives "Unit 1
        // 2". One the lesson files cannot hold is dropped.
        if (QStringLiteral("\\/:*?\"<>|").contains(c))
            writable += u' ';
        else if (edit::firstUnwritable(QString(c)).isEmpty())
            writable += c;
    }
    // Peels one dot at a time from either end: "..a." becomes ".a.", "a." and then "a".
    while (writable.startsWith(u'.') || writable.endsWith(u'.'))
        writable = writable.startsWith(u'.') ? writable.mid(1) : writable.chopped(1);
    m_field->setText(writable.simplified());
    // setText signals only when the text differs, so an unchanged name is judged here.
    judge();
}

void LessonNameRow::judge()
{
    // Taken before m_problem changes, so that the signal goes out only on a real flip and not at
    // each keystroke.
    const bool was = acceptable();
    m_problem = name().isEmpty() ? QStringLiteral("Дайте занятию название.") : edit::Menu(m_base).nameProblem(name());
    m_why->setText(m_problem);
    if (was != acceptable())
        emit acceptableChanged(acceptable());
}
