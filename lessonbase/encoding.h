// Whether a text file's bytes are Windows-1251 text as the quiz reads it, and what a pupil would
// see when they are not.
#pragma once

#include <QByteArray>
#include <QString>

namespace lesson {

enum class TextEncoding { Windows1251, Utf8, Nonsense };

// Judges the readable part of a file (up to its first Ctrl-Z). ASCII alone is Windows-1251.
TextEncoding judgeEncoding(const QByteArray &bytes);

} // namespace lesson
