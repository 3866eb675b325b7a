/*
 * Builds a push button with an object name; a non-empty shortcut is set on it and shown as its
 * tooltip.
 */
#include "teacher/editor/editorparts.h"

#include <QPushButton>

namespace edit {

QPushButton *button(const QString &text, const char *name, QWidget *parent, const QKeySequence &shortcut)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    if (!shortcut.isEmpty()) {
        b->setShortcut(shortcut);
        b->setToolTip(shortcut.toString(QKeySequence::NativeText));
    }
    return b;
}

} // namespace edit
