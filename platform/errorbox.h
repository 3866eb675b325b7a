// The error box: every failure that escapes an event handler ends up here, is shown in a modal
// box with the application's title, and the program goes on.
#pragma once

#include <QApplication>

// The text the box shows: the message, with "." added when its last character sorts after ".".
QString errorBoxText(const QString &message);

// Shows the modal box (stop icon, one OK button) over the active window.
void showErrorBox(const QString &message);

class VelgoApplication : public QApplication
{
public:
    VelgoApplication(int &argc, char **argv);

    // The title the error box carries ("Velgo", "Заставка").
    static void setTitle(const QString &title);
    static QString title();

    bool notify(QObject *receiver, QEvent *event) override;
};
