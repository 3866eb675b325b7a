// Feeds arbitrary bytes to the line splitter and checks what must hold of any file:
// no line holds a CR or a Ctrl-Z, and re-joining the lines with CR LF splits back the same.
#include "platform/textfile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList lines = textfile::splitLines(bytes);
    QByteArray again;
    for (const QString &line : lines) {
        if (line.contains(QLatin1Char('\r')) || line.contains(QChar(26)))
            abort();
        again += textfile::encodeLine(line);
    }
    if (textfile::splitLines(again) != lines)
        abort();
    return 0;
}
