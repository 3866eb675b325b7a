// Feeds arbitrary bytes, line by line, to the teacher's quick reader of answers records and to the
// general one, and checks that they agree on every line: the same record or none from both.
#include "lessonbase/answerrecord.h"
#include "teacher/results/recordreader.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QHash<QByteArray, QString> texts;
    for (const QByteArray &line : bytes.split('\n')) {
        const std::optional<answers::Record> quick = recordreader::read(line, &texts);
        const std::optional<answers::Record> general = answers::parseRecord(line);
        if (quick.has_value() != general.has_value())
            abort();
        if (quick && answers::toJsonLine(*quick) != answers::toJsonLine(*general))
            abort();
    }
    return 0;
}
