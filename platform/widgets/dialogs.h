// The questions and messages both programs put to the user, in one place: the error box, a
// warning, a notice, a yes-or-no question, a line of text, a file to open or save, a folder. Each
// opens the desktop's own dialog, unless a test has set the answers beforehand (ScriptedDialogs):
// then nothing is shown, the next answer is taken, and what was asked is kept for the test.
#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class QLineEdit;
class QWidget;

namespace dialogs {

enum class Kind { Error, Warning, Notice, Question, Text, OpenFile, SaveFile, Folder, Print };

// The error box: the application's title, a stop icon, one OK button, over the active window.
void error(const QString &message);
void warn(QWidget *parent, const QString &title, const QString &text);
void inform(QWidget *parent, const QString &title, const QString &text);
// Yes or No; closing the dialog is No.
bool ask(QWidget *parent, const QString &title, const QString &text);
// A line of text, `prepare` set on its field (a validator, say) before it shows; nothing when
// cancelled.
std::optional<QString> text(QWidget *parent, const QString &title, const QString &label, const QString &start,
                            const std::function<void(QLineEdit *)> &prepare = {});
// A path, or empty when cancelled; the dialog opens in `start` (when given). `chosenFilter`
// (when given) says which filter was chosen.
QString openFile(QWidget *parent, const QString &caption, const QString &filter, const QString &start = {});
QString saveFile(QWidget *parent, const QString &caption, const QString &suggested, const QString &filters,
                 QString *chosenFilter = nullptr);
QString folder(QWidget *parent, const QString &caption, const QString &start);

// The answer a test set for a dialog of `kind` (noted as asked), or nothing when no test has set
// answers and the real dialog is to be shown. For dialogs kept in files of their own.
std::optional<QVariant> scriptedAnswer(Kind kind, const QString &title, const QString &text);

struct Asked
{
    Kind kind;
    QString title; // the window title, or for the error box its message
    QString text;
    QString start = {}; // the folder a file dialog opens in
};

// While one exists, no dialog is shown. A question takes the next answer set with answer() (a
// bool for ask, a string for text, files and folders, a pair of path and filter for saveFile
// with filters): none left answers No or Cancel. Messages take none. Everything asked is kept.
class ScriptedDialogs
{
public:
    ScriptedDialogs();
    ~ScriptedDialogs();
    ScriptedDialogs(const ScriptedDialogs &) = delete;
    ScriptedDialogs &operator=(const ScriptedDialogs &) = delete;

    ScriptedDialogs &answer(const QVariant &next);
    const QList<Asked> &asked() const { return m_asked; }
    // The texts of what was asked of one kind, in order.
    QStringList texts(Kind kind) const;
    qsizetype answersLeft() const { return m_answers.size(); }

    // Used by the dialogs above: keeps what was asked and gives the next answer.
    QVariant take(Kind kind, const QString &title, const QString &text, const QString &start = {});

private:
    QList<QVariant> m_answers;
    QList<Asked> m_asked;
};

} // namespace dialogs
