// The error box: a failure that ends a handler is shown in a modal box with the application's
// title, and the program goes on (handlers.h runs the handlers that may fail).
#pragma once

#include <QString>

// The text the box shows: the message, with "." added when its last character sorts after ".".
QString errorBoxText(const QString &message);

// The title the box carries ("Velgo", "Заставка"), set once by the program's main.
void setErrorBoxTitle(const QString &title);
QString errorBoxTitle();

// Shows the modal box (stop icon, one OK button) over the active window.
void showErrorBox(const QString &message);
