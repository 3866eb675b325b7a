#include "teacher/results/answerslog.h"

#include "platform/files.h"
#include "teacher/results/writtenanew.h"

#include <QFile>

#include <cstring>
#include <thread>

namespace {

constexpr qsizetype tailSize = 64;
// The file is read a block at a time: a year's file of a hundred megabytes is never in memory
// whole, and each block is parsed while it is still in the cache.
constexpr qint64 blockSize = 4 << 20;
// Above this many bytes a block's second half is parsed on a second thread.
constexpr qsizetype splitFrom = 256 << 10;
// The texts of a file kept to be shared, at most: a year's answers, lessons, names and dates.
constexpr qsizetype maxShared = 50000;

// The texts that recur from record to record (answers, lessons, names, dates) point to one copy,
// so a year's file takes a fraction of the memory.
void share(QString &text, QSet<QString> &pool)
{
    if (const auto found = pool.constFind(text); found != pool.cend())
        text = *found;
    else if (pool.size() < maxShared)
        pool.insert(text);
}

void share(answers::Record &r, QSet<QString> &pool)
{
    for (QString *text : {&r.date, &r.time, &r.name, &r.lessonEntry, &r.lessonFolder, &r.host, &r.programVersion})
        share(*text, pool);
    for (answers::Question &q : r.questions)
        share(q.answer, pool);
}

} // namespace

AnswersLog::AnswersLog(QString path)
    : m_path(std::move(path))
{
}

void AnswersLog::clear()
{
    m_records.clear();
    m_skipped = 0;
    m_offset = 0;
    m_tail.clear();
}

AnswersLog::Update AnswersLog::refresh(const Progress &progress)
{
    const qsizetype before = m_records.size();
    const int skippedBefore = m_skipped;
    const QString found = m_path.isEmpty() ? QString() : files::findFile(m_path);
    QFile file(found);
    if (found.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        const bool had = before > 0 || m_skipped > 0;
        clear();
        return Update{0, had};
    }

    const bool reread = writtenAnew(file, m_offset, m_tail);
    if (reread)
        clear();
    file.seek(m_offset);
    readWholeLines(file, progress);

    const qsizetype kept = reread ? 0 : before;
    const bool changed = reread ? (before > 0 || skippedBefore > 0 || !m_records.isEmpty() || m_skipped > 0)
                                : (m_records.size() != before || m_skipped != skippedBefore);
    return Update{kept, changed};
}

// Reads the file from its position to the end; a last line without its line end stays unread.
void AnswersLog::readWholeLines(QFile &file, const Progress &progress)
{
    const qint64 start = m_offset, total = file.size() - m_offset;
    QSet<QString> texts[2];
    QByteArray buffer;
    qsizetype kept = 0; // the start of a line that the last block cut, moved to the front
    for (;;) {
        buffer.resize(kept + blockSize);
        const qint64 got = file.read(buffer.data() + kept, blockSize);
        if (got <= 0)
            return;
        const qsizetype filled = kept + got;
        const qsizetype whole = QByteArrayView(buffer.constData(), filled).lastIndexOf('\n') + 1;
        kept = filled;
        if (whole == 0)
            continue;
        readLines(QByteArrayView(buffer.constData(), whole), texts);
        m_tail = whole >= tailSize ? buffer.mid(whole - tailSize, tailSize) : (m_tail + buffer.left(whole)).right(tailSize);
        m_offset += whole;
        kept = filled - whole;
        std::memmove(buffer.data(), buffer.constData() + whole, kept);
        if (progress && !progress(m_offset - start, total))
            return;
    }
}

// Whole lines: a large piece in two halves at once, the second half's records after the first's.
void AnswersLog::readLines(QByteArrayView bytes, QSet<QString> texts[2])
{
    if (bytes.size() < splitFrom) {
        m_skipped += parseLines(bytes, m_records, texts[0]);
        return;
    }
    const qsizetype middle = bytes.indexOf('\n', bytes.size() / 2) + 1;
    QList<answers::Record> second;
    int skippedSecond = 0;
    second.reserve(bytes.sliced(middle).count('\n'));
    std::thread helper([&] { skippedSecond = parseLines(bytes.sliced(middle), second, texts[1]); });
    m_skipped += parseLines(bytes.first(middle), m_records, texts[0]);
    helper.join();
    m_records.append(std::move(second));
    m_skipped += skippedSecond;
}

int AnswersLog::parseLines(QByteArrayView bytes, QList<answers::Record> &out, QSet<QString> &texts)
{
    int skipped = 0;
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype end = bytes.indexOf('\n', start);
        const QByteArrayView line = bytes.sliced(start, end - start);
        start = end + 1;
        if (line.trimmed().isEmpty())
            continue;
        if (std::optional<answers::Record> record = answers::parseRecord(line.toByteArray())) {
            share(*record, texts);
            out.append(std::move(*record));
        }
        else
            ++skipped;
    }
    return skipped;
}
