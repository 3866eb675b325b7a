// The one error of platform/'s file work and the one translation of a system error (errno) into
// the Russian words the teacher reads; every file, folder and descriptor operation throws it.
#pragma once

#include "platform/ioerror.h"

#include <QString>

namespace files {

// Why the system refused, in the teacher's words, to follow a file's name ("Не удалось создать
// файл «…»: диск заполнен."); and what went wrong with `path` on its own: "Диск заполнен:
// /база/menu.txt".
QString systemReason(int err);
QString failureText(int err, const QString &path);

// A file operation that failed: the message of failureText, and the errno it came from.
class FileError : public AppError
{
public:
    FileError(int err, const QString &path);
    int error() const { return m_errno; }

private:
    int m_errno;
};

} // namespace files
