/*
 * Exceptions from a handler end in runHandler, which passes their text to dialogs::error; that
 * calls back into showErrorBox unless a script takes the message.
 */
#include "platform/errorbox.h"

#include "platform/dialogs.h"
#include "platform/ioerror.h"
#include "platform/velgoapplication.h"

#include <QMessageBox>

QString errorBoxText(const QString &message)
{
    // Compares character codes: a closing letter or digit gains the stop, "!" or "." does not.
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

bool runHandler(const std::function<void()> &handler)
{
    try {
        handler();
        return true;
    } catch (const AppError &error) {
        dialogs::error(error.message());
    } catch (const std::exception &error) {
        dialogs::error(QString::fromLocal8Bit(error.what()));
    }
    return false;
}
