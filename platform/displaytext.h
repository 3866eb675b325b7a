// Text from files as the windows show it: a line from a lesson can be any length, but a list, a
// grid cell or a label only ever shows the start of it; laying out megabytes of text would
// freeze the window and fill the memory.
#pragma once

#include <QString>

namespace displaytext {

// Enough for any name or answer a person reads on the screen.
inline constexpr qsizetype maxShown = 300;

// `text` itself when it is at most maxShown characters long; otherwise its first characters
// (never half a character) and "…".
QString cut(const QString &text);

// A file's size as a person reads it: "812 байт", "64 КБ", "1,5 МБ", "8 ГБ".
QString byteSize(qint64 bytes);

} // namespace displaytext
