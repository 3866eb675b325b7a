/*
 * Turns a system error number into the code and text of the error box: fromErrno goes through
 * codeForErrno, and the constructor hands the resulting code to messageFor.
 */
#include "platform/ioerror.h"

#include <cerrno>

// The bytes come from m_message because the parameter is already moved from; this needs m_message
// declared before m_utf8.
AppError::AppError(QString message)
    : m_message(std::move(message))
    , m_utf8(m_message.toUtf8())
{
}

InOutError::InOutError(int code)
    : AppError(messageFor(code))
    , m_code(code)
{
}

QString InOutError::messageFor(int code)
{
    switch (code) {
    case FileNotFound: return QStringLiteral("File not found");
    case InvalidFilename: return QStringLiteral("Invalid filename");
    case TooManyOpenFiles: return QStringLiteral("Too many open files");
    case AccessDenied: return QStringLiteral("File access denied");
    default: return QStringLiteral("I/O error %1").arg(code);
    }
}

int InOutError::codeForErrno(int err)
{
    switch (err) {
    case ENOENT: return FileNotFound;
    case ENOTDIR:
    case ELOOP:
    case ENAMETOOLONG:
    case EINVAL: return InvalidFilename;
    case EMFILE:
    case ENFILE: return TooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return AccessDenied;
    case EAGAIN:
    case EBUSY:
    case ETXTBSY: return SharingViolation;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return DiskFull;
    case EIO: return 23; // the data error a failing disk gives
    // EPIPE, 32 on Linux, becomes 1032 and so is not taken for SharingViolation.
    default: return 1000 + err; // kept apart from the codes above, still telling which errno it was
    }
}
