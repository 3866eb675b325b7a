// The two single-byte code pages lessons come in from Windows machines: Windows-1251 (every
// lesson text file, and the results file) and DOS 866 (folder names unpacked from old archives).
// Both are plain tables here; a code-page converter of the text library costs a megabyte of
// memory and more start-up time than the whole table lookup of a lesson.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace codepage {

// Bytes as text; every byte is one character (0x98, unused in Windows-1251, reads as U+0098).
QString fromWindows1251(QByteArrayView bytes);
QString fromDos866(QByteArrayView bytes);

// The Windows-1251 byte for `c`; -1 when the code page has none, and also for the invisible
// formatting characters (zero-width space, direction marks, byte-order mark, ...), which
// writing leaves out.
int windows1251Byte(char32_t c);
bool isInvisibleFormat(char32_t c);

// Text as Windows-1251 bytes: a character without a byte is written as "?", an invisible
// formatting character is left out.
QByteArray toWindows1251(QStringView text);

} // namespace codepage
