// Text files as the programs read and write them: lines ended by CR LF (a lone CR ends a line
// too, a lone LF stays in the line), the first Ctrl-Z ends the text. Files are written in
// Windows-1251; a file read is taken as UTF-8 when it starts with the byte-order mark or is
// well-formed UTF-8 holding at least one non-ASCII character, and as Windows-1251 otherwise.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace textfile {

inline constexpr char ctrlZ = 26;

// Windows-1251 bytes to text and back; a character the code page cannot hold is written as "?".
QString decode(const QByteArray &bytes);
QByteArray encode(const QString &text);

// A file's text up to its first Ctrl-Z, decoded as UTF-8 or Windows-1251 as told above.
QString decodeText(QByteArrayView bytes);
// All of `bytes` decoded the same way, a Ctrl-Z kept as the character U+001A: for a reader that
// shows what lies beyond the text's end.
QString decodeWhole(QByteArrayView bytes);

// Splits a file's bytes into decoded lines under the rules above.
QStringList splitLines(const QByteArray &bytes);
// Splits decoded text after each CR or CR LF; a line end at the very end starts no further line.
QStringList splitText(const QString &text);

// Reads a whole file (looked up as files::findFile does); throws InOutError.
QByteArray readBytes(const QString &path);
QStringList readLines(const QString &path);

// The start of a file, for a reader that must not take more memory than it shows whatever the
// file holds or claims: at most `cap` bytes, and the file's size.
struct Head
{
    QByteArray bytes;
    qint64 size = 0; // as read: more than `cap` when the file goes on beyond it
    bool whole() const { return size <= bytes.size(); }
};
// Looked up as files::findFile does; throws InOutError.
Head readHead(const QString &path, qint64 cap);

// One line as written: its Windows-1251 bytes followed by CR LF; a CR or Ctrl-Z inside it is
// written as "?", so it stays one line and ends no file (a lone LF stays, as reading keeps it).
QByteArray encodeLine(const QString &line);
// Lines encoded one after another: a whole text file.
QByteArray encodeLines(const QStringList &lines);

} // namespace textfile
