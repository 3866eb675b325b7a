#include "platform/errorbox.h"

#include "platform/ioerror.h"

#include <QMessageBox>

namespace {
QString &applicationTitle()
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

void showErrorBox(const QString &message)
{
    QMessageBox box(QMessageBox::Critical, VelgoApplication::title(), errorBoxText(message), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

VelgoApplication::VelgoApplication(int &argc, char **argv)
    : QApplication(argc, argv)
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
    try {
        return QApplication::notify(receiver, event);
    } catch (const AppError &error) {
        showErrorBox(error.message());
    } catch (const std::exception &error) {
        showErrorBox(QString::fromLocal8Bit(error.what()));
    }
    return true;
}
