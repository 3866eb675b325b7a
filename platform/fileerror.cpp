#include "platform/fileerror.h"

#include "platform/files.h"

#include <QDir>

#include <cerrno>

namespace files {

QString systemReason(int err)
{
    switch (err) {
    case ENOSPC: return QStringLiteral("диск заполнен");
    case EDQUOT: return QStringLiteral("превышена квота на диске");
    case EACCES:
    case EPERM: return QStringLiteral("нет прав доступа");
    case EROFS: return QStringLiteral("диск только для чтения");
    case EIO: return QStringLiteral("ошибка ввода-вывода (диск неисправен или отключён)");
    case ENOENT: return QStringLiteral("папки или файла больше нет");
    case ENOTDIR: return QStringLiteral("на пути к файлу не папка");
    case ELOOP: return QStringLiteral("на этом месте ссылка на другое место, а по ссылкам программа не ходит");
    case EEXIST: return QStringLiteral("такое имя уже занято");
    case ENOTEMPTY: return QStringLiteral("папка не пуста");
    case EISDIR: return QStringLiteral("на этом месте папка, а не файл");
    case EFBIG: return QStringLiteral("файл слишком велик");
    case EXDEV: return QStringLiteral("это место на другом диске");
    case ENAMETOOLONG: return QStringLiteral("слишком длинное имя");
    case EBUSY:
    case ETXTBSY: return QStringLiteral("файл занят другой программой");
    case EMFILE:
    case ENFILE: return QStringLiteral("открыто слишком много файлов");
    default: return QStringLiteral("ошибка файловой системы (код %1)").arg(err);
    }
}

QString failureText(int err, const QString &path)
{
    QString reason = systemReason(err);
    reason[0] = reason.at(0).toUpper();
    return QStringLiteral("%1: %2").arg(reason, QDir::toNativeSeparators(readablePath(path)));
}

FileError::FileError(int err, const QString &path) : AppError(failureText(err, path)), m_errno(err) {}

} // namespace files
