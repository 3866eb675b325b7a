// The error box: a failure that ends a handler is shown in a modal box with the application's
// title, and the program goes on. Button handlers are connected through connectHandler, so a
// failure never has to travel through Qt's own code.
#pragma once

#include <QObject>
#include <QString>

#include <functional>

// The text the box shows: the message, with "." added when its last character sorts after ".".
QString errorBoxText(const QString &message);

// Shows the modal box (stop icon, one OK button) over the active window.
void showErrorBox(const QString &message);

// Runs a handler; a failure thrown inside it ends it and is shown in the error box (through
// dialogs::error). True when the handler ran to its end.
bool runHandler(const std::function<void()> &handler);

// Connects `signal` of `sender` to the handler `slot` of `receiver`, run through runHandler.
template<typename Sender, typename Signal, typename Receiver>
void connectHandler(Sender *sender, Signal signal, Receiver *receiver, void (Receiver::*slot)())
{
    QObject::connect(sender, signal, receiver, [receiver, slot] { runHandler([receiver, slot] { (receiver->*slot)(); }); });
}
