#include "teacher/results/answerslog.h"

#include "platform/displaytext.h"
#include "platform/files.h"
#include "teacher/results/followedfile.h"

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
    // What is only ever shown is kept as far as a cell shows it: a record may hold megabytes of
    // text. The join's fields (date, time, name) and the folder stay as written.
    for (QString *text : {&r.typed, &r.lessonEntry, &r.host, &r.programVersion})
        *text = displaytext::cut(*text);
    for (answers::Question &q : r.questions)
        q.answer = displaytext::cut(q.answer);
    for (QString *text : {&r.date, &r.time, &r.name, &r.typed, &r.lessonEntry, &r.lessonFolder, &r.host, &r.programVersion})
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
    m_identity = {};
    m_offset = 0;
    m_tail.clear();
    m_scanEnd = 0;
    m_pieceLong = false;
    m_pieceTail.clear();
}

namespace {

QByteArray bytesBefore(QFile &file, qint64 end)
{
    const qint64 start = std::max<qint64>(0, end - tailSize);
    file.seek(start);
    return file.read(end - start);
}

} // namespace

qint64 AnswersLog::bytesToRead() const
{
    QFile file;
    const Reopened opened = reopen(file, m_path, m_identity, m_offset, m_tail);
    if (!opened.open)
        return 0;
    if (opened.writtenAnew)
        return opened.size;
    const bool pieceKept = m_scanEnd > m_offset && opened.size >= m_scanEnd && !writtenAnew(file, m_scanEnd, m_pieceTail);
    return opened.size - (pieceKept ? m_scanEnd : m_offset);
}

AnswersLog::Update AnswersLog::refresh(const Progress &progress)
{
    const qsizetype before = m_records.size();
    const int skippedBefore = m_skipped;
    QFile file;
    const Reopened opened = reopen(file, m_path, m_identity, m_offset, m_tail);
    if (!opened.open) {
        const bool had = before > 0 || m_skipped > 0;
        clear();
        return Update{0, had};
    }
    const bool reread = opened.writtenAnew;
    if (reread)
        clear();
    m_identity = opened.identity;
    const qint64 size = opened.size;

    // A piece without its line end is not looked through again while it stays as it was.
    const bool pieceKept = m_scanEnd > m_offset && size >= m_scanEnd && !writtenAnew(file, m_scanEnd, m_pieceTail);
    if (pieceKept && size == m_scanEnd)
        return Update{before, false};
    if (!pieceKept)
        m_pieceLong = false;
    readWholeLines(file, size, progress);

    const qsizetype kept = reread ? 0 : before;
    const bool changed = reread ? (before > 0 || skippedBefore > 0 || !m_records.isEmpty() || m_skipped > 0)
                                : (m_records.size() != before || m_skipped != skippedBefore);
    return Update{kept, changed};
}

// Reads the file from its position to `size`; a last line without its line end stays unread,
// and is looked through only once. A short one is read again from its start when the file grows
// (it is then likely the quiz's record being written); one longer than a record can be is passed
// over from where its looking-through stopped, and counted as skipped once it ends.
void AnswersLog::readWholeLines(QFile &file, qint64 size, const Progress &progress)
{
    qint64 pos = m_pieceLong ? m_scanEnd : m_offset;
    const qint64 start = pos, total = size - pos;
    const qint64 offsetBefore = m_offset;
    file.seek(pos);
    QSet<QString> texts[2];
    QByteArray buffer;
    qint64 bufferStart = pos; // the file position of the buffer's first byte
    qsizetype kept = 0;       // the start of a line that the last block cut, moved to the front
    bool stopped = false;
    while (pos < size) {
        const qint64 want = std::min(blockSize, size - pos);
        buffer.resize(kept + want);
        const qint64 got = file.read(buffer.data() + kept, want);
        if (got <= 0)
            break;
        pos += got;
        const qsizetype filled = kept + got;
        const QByteArrayView read(buffer.constData(), filled);
        qsizetype from = 0;
        if (m_pieceLong) {
            const qsizetype end = read.indexOf('\n');
            if (end < 0) {
                bufferStart = pos;
                kept = 0;
                continue;
            }
            ++m_skipped;
            m_pieceLong = false;
            from = end + 1;
            m_offset = bufferStart + from;
        }
        const qsizetype whole = read.sliced(from).lastIndexOf('\n') + 1 + from;
        if (whole > from) {
            readLines(read.sliced(from, whole - from), texts);
            m_offset = bufferStart + whole;
        }
        const qsizetype rest = filled - std::max(whole, from);
        if (rest > maxRecordBytes) {
            m_pieceLong = true;
            bufferStart = pos;
            kept = 0;
        } else {
            std::memmove(buffer.data(), buffer.constData() + (filled - rest), rest);
            bufferStart = pos - rest;
            kept = rest;
        }
        if (progress && !progress(pos - start, total)) {
            stopped = true;
            break;
        }
    }
    if (stopped)
        return;
    m_scanEnd = std::max(pos, m_offset);
    if (m_offset != offsetBefore)
        m_tail = bytesBefore(file, m_offset);
    m_pieceTail = m_scanEnd > m_offset ? bytesBefore(file, m_scanEnd) : QByteArray();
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
