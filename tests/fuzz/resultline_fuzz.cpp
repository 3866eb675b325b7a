// Feeds arbitrary results-file bytes to the result-line parser, line by line, and checks what
// must hold of any line: a line read as a result gives back a name and score that, written again
// after its date and time texts as the quiz writes them, read back the same; nothing crashes.
#include "lessonbase/resultline.h"
#include "platform/textfile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    static const regional::RegionalSettings settings;
    for (const QString &line : textfile::splitLines(bytes)) {
        const results::ResultRecord r = results::parseResultLine(line, settings);
        if (r.line != line)
            abort();
        if (!r.ok)
            continue;
        const QString again = r.dateText + QLatin1Char(',') + r.timeText + QLatin1Char(',') + r.name + QLatin1Char('-')
                              + QString::number(r.score) + QString::fromUtf16(results::resultSuffix);
        const results::ResultRecord back = results::parseResultLine(again, settings);
        if (!r.time.isValid() || !back.ok || back.name != r.name || back.score != r.score || back.date != r.date
            || back.time != r.time)
            abort();
    }
    return 0;
}
