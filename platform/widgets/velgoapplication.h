// The application object of both programs: it carries the title the error box shows and, as
// the backstop for failures thrown in event handlers, shows them in the error box.
#pragma once

#include <QApplication>

class VelgoApplication : public QApplication
{
public:
    VelgoApplication(int &argc, char **argv);

    // Blocks of 128 KiB and more (a picture, a decoded sound) get pages of their own, given back
    // when freed. Left to itself the allocator raises that bound each time such a block is freed,
    // and the next pictures then settle in the heap, which only grows: over one exercise of the
    // quiz that held about a megabyte more at the end. The price is fresh pages (and their faults)
    // for every such block, so a program that makes them often (a clip's frames) keeps the
    // allocator's own bound. Called before the application allocates anything of its own.
    static void keepLargeBlocksApart();

    // The title the error box carries ("Velgo", "Заставка").
    static void setTitle(const QString &title);
    static QString title();

    bool notify(QObject *receiver, QEvent *event) override;
};
