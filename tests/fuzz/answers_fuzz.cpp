// Feeds arbitrary bytes to the answers-file line reader and checks what must hold of any line:
// a line read as a record, written again, is one line that reads back as the same record (the
// second writing equals the first); nothing crashes.
#include "lessonbase/answerrecord.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<answers::Record> record = answers::parseRecord(bytes);
    if (!record)
        return 0;
    const QByteArray line = answers::toJsonLine(*record);
    if (!line.endsWith('\n') || line.count('\n') != 1)
        abort();
    const std::optional<answers::Record> back = answers::parseRecord(line);
    if (!back || answers::toJsonLine(*back) != line)
        abort();
    return 0;
}
