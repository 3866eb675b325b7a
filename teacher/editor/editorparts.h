// What the editor page's panels share: a button with its shortcut shown.
#pragma once

#include <QKeySequence>
#include <QString>

class QPushButton;
class QWidget;

namespace edit {

QPushButton *button(const QString &text, const char *name, QWidget *parent, const QKeySequence &shortcut = {});

} // namespace edit
