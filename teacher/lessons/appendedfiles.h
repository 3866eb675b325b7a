// The files of the base folder the quiz appends to at the end of an exercise: "rezultat.txt"
// (its result line; an error when it cannot be written) and "otvety.jsonl" (the answers to each
// question; a warning, as the exercise and its result line do not depend on it).
#pragma once

#include "teacher/lessons/finding.h"

#include <QList>

namespace check {

// The findings about both files in the base folder `baseDir` (none when both can be written).
QList<Finding> appendedFileFindings(const QString &baseDir);

} // namespace check
