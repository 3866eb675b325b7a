/*
 * Answers Qt's request for either toolbar extension arrow with an icon built from several PNG
 * sizes, and passes other requests on to the base style.
 */
#include "teacher/menustyle.h"

#include "platform/picturefile.h"

QIcon MenuBarStyle::standardIcon(StandardPixmap icon, const QStyleOption *option, const QWidget *widget) const
{
    // Qt's own pictures of the arrow, in its resources, in the sizes it has.
    QStringList names;
    if (icon == SP_ToolBarHorizontalExtensionButton)
        names = {QStringLiteral("h-8"), QStringLiteral("h-16"), QStringLiteral("h-32")};
    else if (icon == SP_ToolBarVerticalExtensionButton)
        names = {QStringLiteral("v-5"), QStringLiteral("v-10"), QStringLiteral("v-20")};
    else
        return QProxyStyle::standardIcon(icon, option, widget);
    QIcon arrow;
    for (const QString &name : std::as_const(names)) {
        const QPixmap picture = picturefile::readPixmap(QStringLiteral(":/qt-project.org/styles/commonstyle/images/toolbar-ext-%1.png").arg(name));
        // A size that cannot be read is skipped, so the icon holds the sizes that were found; with
        // none it stays null and the base style's icon is returned.
        if (!picture.isNull())
            arrow.addPixmap(picture);
    }
    return arrow.isNull() ? QProxyStyle::standardIcon(icon, option, widget) : arrow;
}
