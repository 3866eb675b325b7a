#include "assets/icons/appicon.h"

#include <QGuiApplication>
#include <QIcon>

void setDesktopIdentity(const QString &applicationName, const QString &desktopId)
{
    QGuiApplication::setApplicationName(applicationName);
    QGuiApplication::setDesktopFileName(desktopId);
    // The installed theme's icon when there is one; the compiled-in one when run from a build.
    QIcon own;
    for (int size : {16, 32, 64, 256})
        own.addFile(QStringLiteral(":/icons/velgo-%1.png").arg(size), QSize(size, size));
    QGuiApplication::setWindowIcon(QIcon::fromTheme(desktopId, own));
}
