// "velgo-teacher --check BASE": the checker without a window, for a school's scripts.
#pragma once

#include <QString>
#include <QTextStream>

namespace check {

// Prints one line per finding (lesson, task, severity, text, separated by tabs) to `out` and a
// count to `err`; returns 1 when any finding is an error, else 0. A base folder that does not
// exist is said on `err` and gives 2.
int runCheckCommand(const QString &baseDir, QTextStream &out, QTextStream &err);

} // namespace check
