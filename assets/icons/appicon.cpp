#include "assets/icons/appicon.h"

#include "platform/picturefile.h"

#include <QGuiApplication>
#include <QIcon>

void setDesktopIdentity(const QString &applicationName, const QString &desktopId)
{
    QGuiApplication::setApplicationName(applicationName);
    QGuiApplication::setDesktopFileName(desktopId);
    // The compiled-in pictures are the very files the package puts into the icon theme, so the
    // window shows the same icon without asking the theme: looking a name up there parses the
    // theme's whole index at start, a fifth of the quiz's start-up work. The window carries
    // sizes up to 128 pixels, enough for any switcher; the 256-pixel picture alone would hold
    // a quarter of a megabyte, decoded, for as long as the program runs.
    QIcon own;
    for (int size : {16, 32, 64, 128})
        own.addPixmap(picturefile::readPixmap(QStringLiteral(":/icons/velgo-%1.png").arg(size)));
    QGuiApplication::setWindowIcon(own);
}
