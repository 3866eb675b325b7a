/*
 * Runs a handler and turns an exception of the two caught types into an error box and a false
 * result; AppError comes first for its own message().
 */
#include "platform/widgets/handlers.h"

#include "platform/ioerror.h"
#include "platform/widgets/dialogs.h"

#include <exception>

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
