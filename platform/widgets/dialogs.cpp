/*
 * Puts each message or question either to a real Qt dialog or to the scripted object that
 * g_scripted points at. Every function that can show a dialog first asks scripted(): an empty
 * optional means no script is alive and the real dialog runs, while any QVariant, even a null one,
 * means nothing is shown. The scripted object logs the request in take() and hands out its answers
 * first in, first out, so a test must queue them in the order the questions will come.
 */
#include "platform/widgets/dialogs.h"

#include "platform/widgets/errorbox.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

namespace dialogs {

namespace {

ScriptedDialogs *g_scripted = nullptr;

// The answer a test set, or nothing when the real dialog is to be shown.
std::optional<QVariant> scripted(Kind kind, const QString &title, const QString &text, const QString &start = {})
{
    if (!g_scripted)
        return std::nullopt;
    return g_scripted->take(kind, title, text, start);
}

bool takesAnswer(Kind kind)
{
    return kind != Kind::Error && kind != Kind::Warning && kind != Kind::Notice;
}

} // namespace

std::optional<QVariant> scriptedAnswer(Kind kind, const QString &title, const QString &text)
{
    return scripted(kind, title, text);
}

void error(const QString &message)
{
    // The test is given the text as errorBoxText() completes it; showErrorBox() does that itself,
    // so it gets the bare message.
    if (!scripted(Kind::Error, message, errorBoxText(message)))
        showErrorBox(message);
}

void warn(QWidget *parent, const QString &title, const QString &text)
{
    if (!scripted(Kind::Warning, title, text))
        QMessageBox::warning(parent, title, text);
}

void inform(QWidget *parent, const QString &title, const QString &text)
{
    if (!scripted(Kind::Notice, title, text))
        QMessageBox::information(parent, title, text);
}

bool ask(QWidget *parent, const QString &title, const QString &text)
{
    if (const auto answer = scripted(Kind::Question, title, text))
        return answer->toBool();
    return QMessageBox::question(parent, title, text) == QMessageBox::Yes;
}

std::optional<QString> text(QWidget *parent, const QString &title, const QString &label, const QString &start,
                            const std::function<void(QLineEdit *)> &prepare)
{
    if (const auto answer = scripted(Kind::Text, title, label)) {
        // Null is a cancel, kept apart from an answered empty string, which is returned as text.
        if (answer->isNull())
            return std::nullopt;
        return answer->toString();
    }
    QInputDialog dialog(parent);
    dialog.setWindowTitle(title);
    dialog.setLabelText(label);
    dialog.setTextValue(start);
    // prepare runs after the start text is set, and is skipped when empty: calling an empty
    // std::function would throw.
    if (auto *field = dialog.findChild<QLineEdit *>(); field && prepare)
        prepare(field);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

QString openFile(QWidget *parent, const QString &caption, const QString &filter, const QString &start)
{
    if (const auto answer = scripted(Kind::OpenFile, caption, filter, start))
        return answer->toString();
    return QFileDialog::getOpenFileName(parent, caption, start, filter);
}

QString saveFile(QWidget *parent, const QString &caption, const QString &suggested, const QString &filters,
                 QString *chosenFilter)
{
    if (const auto answer = scripted(Kind::SaveFile, caption, suggested, suggested)) {
        // A plain string becomes a list of one, so chosenFilter is left as it was; a null answer
        // gives an empty list and so an empty path.
        const QStringList pair = answer->toStringList();
        if (chosenFilter && pair.size() > 1)
            *chosenFilter = pair.at(1);
        return pair.value(0);
    }
    return QFileDialog::getSaveFileName(parent, caption, suggested, filters, chosenFilter);
}

QString folder(QWidget *parent, const QString &caption, const QString &start)
{
    if (const auto answer = scripted(Kind::Folder, caption, start, start))
        return answer->toString();
    return QFileDialog::getExistingDirectory(parent, caption, start);
}

ScriptedDialogs::ScriptedDialogs()
{
    // One script at a time: the destructor clears the pointer outright and restores no earlier
    // one.
    Q_ASSERT(!g_scripted);
    g_scripted = this;
}

ScriptedDialogs::~ScriptedDialogs()
{
    g_scripted = nullptr;
}

ScriptedDialogs &ScriptedDialogs::answer(const QVariant &next)
{
    m_answers.append(next);
    return *this;
}

QStringList ScriptedDialogs::texts(Kind kind) const
{
    QStringList out;
    for (const Asked &a : m_asked) {
        if (a.kind == kind)
            out.append(a.text);
    }
    return out;
}

QVariant ScriptedDialogs::take(Kind kind, const QString &title, const QString &text, const QString &start)
{
    m_asked.append(Asked{kind, title, text, start});
    // Messages leave the queue alone: with one answer true queued, warn() gets a null QVariant and
    // a following ask() still gets true.
    if (!takesAnswer(kind) || m_answers.isEmpty())
        return QVariant(); // a message, or a question left unanswered: No, Cancel
    return m_answers.takeFirst();
}

} // namespace dialogs
