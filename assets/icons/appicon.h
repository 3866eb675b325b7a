// How a program names itself to the desktop: its desktop entry and its icon, so a taskbar or
// window switcher shows the program under the right name and picture.
#pragma once

#include <QString>

// applicationName: also the window class a desktop matches against the entry's StartupWMClass;
// desktopId: the desktop entry's name without ".desktop" (also the icon's name in the theme).
void setDesktopIdentity(const QString &applicationName, const QString &desktopId);
