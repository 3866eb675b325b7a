#include "platform/velgoapplication.h"

#include "platform/errorbox.h"

namespace {
QString &applicationTitle()
{
    static QString title;
    return title;
}
} // namespace

VelgoApplication::VelgoApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

void VelgoApplication::setTitle(const QString &title)
{
    applicationTitle() = title;
}

QString VelgoApplication::title()
{
    return applicationTitle();
}

bool VelgoApplication::notify(QObject *receiver, QEvent *event)
{
    bool handled = true;
    runHandler([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}
