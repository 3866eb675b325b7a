// Feeds arbitrary bytes to the text reader and checks what must hold of any file: no line holds
// a CR or a Ctrl-Z; the lines written back as UTF-8 with the byte-order mark read back the same;
// and a file that is plain ASCII reads the same either way.
#include "platform/textfile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList lines = textfile::splitLines(bytes);
    QByteArray again("\xEF\xBB\xBF");
    for (const QString &line : lines) {
        if (line.contains(QLatin1Char('\r')) || line.contains(QChar(26)))
            abort();
        again += line.toUtf8() + "\r\n";
    }
    if (textfile::splitLines(again) != lines)
        abort();

    bool ascii = true;
    QByteArray written;
    for (const QString &line : lines) {
        for (QChar c : line)
            ascii = ascii && c.unicode() < 0x80;
        written += textfile::encodeLine(line);
    }
    if (ascii && textfile::splitLines(written) != lines)
        abort();
    return 0;
}
