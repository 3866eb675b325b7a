#include "platform/widgets/errorbox.h"

#include <QApplication>
#include <QMessageBox>

namespace {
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
}

QString errorBoxTitle()
{
    return boxTitle();
}

void showErrorBox(const QString &message)
{
    QMessageBox box(QMessageBox::Critical, errorBoxTitle(), errorBoxText(message), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}
