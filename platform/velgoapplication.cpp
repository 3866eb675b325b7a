#include "platform/velgoapplication.h"

#include "platform/errorbox.h"

#include <malloc.h>

namespace {
// Blocks of 128 KiB and more (a picture, a decoded sound) get pages of their own, given back
// when freed. Left to itself the allocator raises that bound each time such a block is freed,
// and the next pictures then settle in the heap, which only grows: over one exercise that held
// about a megabyte more at the end. Set before the application allocates anything of its own.
int &withLargeBlocksApart(int &argc)
{
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    return argc;
}

QString &applicationTitle()
{
    static QString title;
    return title;
}
} // namespace

VelgoApplication::VelgoApplication(int &argc, char **argv)
    : QApplication(withLargeBlocksApart(argc), argv)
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
