/*
 * Runs event delivery through runHandler() and keeps the title in the error box's own store.
 */
#include "platform/widgets/velgoapplication.h"

#include "platform/widgets/errorbox.h"
#include "platform/widgets/handlers.h"

#include <malloc.h>

VelgoApplication::VelgoApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

void VelgoApplication::keepLargeBlocksApart()
{
    // Setting the bound at all also stops glibc from adjusting it.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
}

void VelgoApplication::setTitle(const QString &title)
{
    setErrorBoxTitle(title);
}

QString VelgoApplication::title()
{
    return errorBoxTitle();
}

bool VelgoApplication::notify(QObject *receiver, QEvent *event)
{
    // Stays true when delivery throws, so a failed event counts as handled.
    bool handled = true;
    runHandler([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}
