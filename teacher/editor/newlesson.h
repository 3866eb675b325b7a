// A whole new lesson waiting in a hidden folder of the base folder (unpacked from an archive, or
// built from the teacher's words) put in place: the folder gets the lesson's name, then the line
// of "menu.txt" names it, so the quiz sees the lesson only when whole. And the name proposed for
// it when the one it came with is taken.
#pragma once

#include <QString>

namespace files {
class ScratchFolder;
}

namespace edit {

// `proposed`, or the first of "proposed (2)", "proposed (3)", ... that the base folder can take
// as a new lesson; `proposed` itself when none of them can.
QString freeLessonName(const QString &baseDir, const QString &proposed);

// Moves `scratch` into place as `name` and appends its line to "menu.txt"; returns the line's
// index. Throws AppError (the name will not do, a step failed) with the folder still waiting
// under its hidden name.
int putLessonInPlace(files::ScratchFolder &scratch, const QString &baseDir, const QString &name);

} // namespace edit
