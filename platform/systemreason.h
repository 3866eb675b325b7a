// Why the system refused a file operation, in the teacher's words: the teacher's program shows
// it after the file's name ("Не удалось создать файл «…»: диск заполнен.").
#pragma once

#include <QString>

namespace files {

QString systemReason(int err);

} // namespace files
