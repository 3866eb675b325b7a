/*
 * Turns an errno value into a short Russian phrase, with one phrase shared by codes that mean the
 * same to the user.
 */
#include "platform/systemreason.h"

#include <cerrno>

namespace files {

QString systemReason(int err)
{
    switch (err) {
    case ENOENT: return QStringLiteral("нет такого файла или папки");
    case EACCES:
    case EPERM: return QStringLiteral("нет прав доступа");
    case ENOSPC:
    case EDQUOT: return QStringLiteral("диск заполнен");
    case EROFS: return QStringLiteral("диск только для чтения");
    case EEXIST:
    case ENOTEMPTY: return QStringLiteral("такое имя уже занято");
    case ELOOP: return QStringLiteral("на этом месте символическая ссылка");
    case ENAMETOOLONG: return QStringLiteral("слишком длинное имя");
    case EIO: return QStringLiteral("ошибка чтения или записи диска");
    // Keeps the number so an unlisted code can still be looked up: EBUSY, 16 on Linux, gives
    // "ошибка системы 16".
    default: return QStringLiteral("ошибка системы %1").arg(err);
    }
}

} // namespace files
