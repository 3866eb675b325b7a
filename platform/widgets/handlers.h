// Handlers that may fail: a failure thrown inside one ends it and is shown in the error box
// (through dialogs::error), and the program goes on. Button handlers are connected through
// connectHandler, so a failure never has to travel through Qt's own code.
#pragma once

#include <QObject>

#include <functional>

// Runs a handler; true when it ran to its end.
bool runHandler(const std::function<void()> &handler);

// Connects `signal` of `sender` to the handler `slot` of `receiver`, run through runHandler.
template<typename Sender, typename Signal, typename Receiver>
void connectHandler(Sender *sender, Signal signal, Receiver *receiver, void (Receiver::*slot)())
{
    QObject::connect(sender, signal, receiver, [receiver, slot] { runHandler([receiver, slot] { (receiver->*slot)(); }); });
}
