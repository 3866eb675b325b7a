// Telling UTF-8 bytes from single-byte code pages: lessons and folder names come from Windows
// machines (Windows-1251, DOS 866) and from Linux desktops (UTF-8).
#pragma once

#include <QByteArrayView>
#include <QString>

namespace utf8 {

// True when `bytes` are well-formed UTF-8 throughout (no overlong forms, no surrogates, nothing
// above U+10FFFF). `multiByte`, when given, tells whether any character took more than one byte.
bool isValid(QByteArrayView bytes, bool *multiByte = nullptr);

// The length of the well-formed character starting at `at` (1 for ASCII), or 0 when the bytes
// there are not one.
int sequenceAt(QByteArrayView bytes, qsizetype at);

// UTF-8 bytes as text, a leading byte-order mark kept as the character U+FEFF (QString::fromUtf8
// would drop it, and a name on disk must keep all its bytes); a broken sequence, even one cut
// at the very end, becomes U+FFFD.
QString decode(QByteArrayView bytes);

// The three bytes of the byte-order mark some editors put first.
bool startsWithMark(QByteArrayView bytes);

} // namespace utf8
