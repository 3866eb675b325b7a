// The application object of both programs: it carries the title the error box shows and, as
// the backstop for failures thrown in event handlers, shows them in the error box.
#pragma once

#include <QApplication>

class VelgoApplication : public QApplication
{
public:
    VelgoApplication(int &argc, char **argv);

    // The title the error box carries ("Velgo", "Заставка").
    static void setTitle(const QString &title);
    static QString title();

    bool notify(QObject *receiver, QEvent *event) override;
};
