#include "platform/widgets/errorbox.h"

#include <QApplication>
#include <QMessageBox>

namespace {
// Kept on the application object too, so code of a module loaded later (a page of the
// teacher's program, with a copy of this library of its own) shows the same title.
const char *const titleProperty = "velgoErrorBoxTitle";

QString &boxTitle()
{
    static QString title;
    return title;
}
} // namespace

QString errorBoxText(const QString &message)
{
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

void setErrorBoxTitle(const QString &title)
{
    boxTitle() = title;
    if (QCoreApplication *app = QCoreApplication::instance())
        app->setProperty(titleProperty, title);
}

QString errorBoxTitle()
{
    if (const QCoreApplication *app = QCoreApplication::instance(); app && boxTitle().isEmpty())
        return app->property(titleProperty).toString();
    return boxTitle();
}

void showErrorBox(const QString &message)
{
    QMessageBox box(QMessageBox::Critical, errorBoxTitle(), errorBoxText(message), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}
