// What the editor page's panels share: a button with its shortcut shown, and an editing step
// whose failure becomes a message box.
#pragma once

#include <QKeySequence>
#include <QString>

#include <functional>

class QPushButton;
class QWidget;

namespace edit {

QPushButton *button(const QString &text, const char *name, QWidget *parent, const QKeySequence &shortcut = {});

// Runs an editing step; a failure becomes a message box over `parent`. True when it succeeded.
bool runStep(QWidget *parent, const std::function<void()> &step);

} // namespace edit
