// The small modal box that asks for one line of text.
#pragma once

#include <QString>

class QWidget;

// Shows the box centred on the screen; OK (Enter) gives the typed text, Cancel (Esc) the default.
QString InputBox(const QString &caption, const QString &prompt, const QString &defaultText,
                 QWidget *parent = nullptr);
