/*
 * Wraps event delivery in the error box's handler and keeps the title in one static string shared
 * by setter and getter.
 */
#include "platform/velgoapplication.h"

#include "platform/errorbox.h"

#include <malloc.h>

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

void VelgoApplication::keepLargeBlocksApart()
{
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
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
    // Stays true when delivery throws before assigning, so a failed event counts as handled.
    bool handled = true;
    runHandler([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}
