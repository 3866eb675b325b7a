// The teacher's window style: the desktop's own, except that the menu bar's "more" button gets
// its arrow read as the PNG it is. Asked for it, Qt's style looks the picture up in a way that
// loads every image plugin on the system (GIF, ICO, JPEG, ...) before the window first paints;
// none of them is needed until a picture is opened.
#pragma once

#include <QProxyStyle>

class MenuBarStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;
    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option = nullptr, const QWidget *widget = nullptr) const override;
};
