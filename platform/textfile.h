// Text files as the programs read and write them: Windows-1251 bytes, lines ended by CR LF
// (a lone CR ends a line too, a lone LF stays in the line), the first Ctrl-Z ends the text.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace textfile {

inline constexpr char ctrlZ = 26;

// Windows-1251 bytes to text and back; a character the code page cannot hold is written as "?".
QString decode(const QByteArray &bytes);
QByteArray encode(const QString &text);

// Splits a file's bytes into decoded lines under the rules above.
QStringList splitLines(const QByteArray &bytes);

// Reads a whole file (looked up as files::findFile does); throws InOutError.
QByteArray readBytes(const QString &path);
QStringList readLines(const QString &path);

// One line as written: its Windows-1251 bytes followed by CR LF.
QByteArray encodeLine(const QString &line);

} // namespace textfile
