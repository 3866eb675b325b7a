// A dialog of the program's own (a preview, a choice between several things) shown as the
// desktop's dialogs are, modal over its window; or, while a test has set ScriptedDialogs,
// answered by the next answer instead of shown: a DialogScript gets the dialog, built and
// filled but never shown, works its controls as a teacher would and says whether it was
// accepted; any other answer is taken as a bool (none left: cancelled). What was asked is kept
// as a question under the dialog's title.
#pragma once

#include <QMetaType>
#include <QString>

#include <functional>

class QDialog;

namespace dialogs {

using DialogScript = std::function<bool(QDialog &)>;

// True when the dialog was accepted. `text` is what the test sees asked.
bool run(QDialog &dialog, const QString &text);

} // namespace dialogs

Q_DECLARE_METATYPE(dialogs::DialogScript)
