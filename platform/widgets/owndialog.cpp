/*
 * Runs a dialog for real or lets a queued test answer decide its result.
 */
#include "platform/widgets/owndialog.h"

#include "platform/widgets/dialogs.h"

#include <QDialog>

namespace dialogs {

bool run(QDialog &dialog, const QString &text)
{
    if (const auto answer = scriptedAnswer(Kind::Question, dialog.windowTitle(), text)) {
        if (answer->canConvert<DialogScript>()) {
            const auto script = answer->value<DialogScript>();
            // An empty script counts as not accepted; calling it would throw.
            return script && script(dialog);
        }
        return answer->toBool();
    }
    return dialog.exec() == QDialog::Accepted;
}

} // namespace dialogs
