#include "teacher/results/answerslog.h"

#include "platform/files.h"

#include <QFile>

namespace {

constexpr qsizetype tailSize = 64;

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

AnswersLog::Update AnswersLog::refresh()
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

    bool reread = file.size() < m_offset;
    if (!reread && m_offset > 0) {
        file.seek(m_offset - m_tail.size());
        reread = file.read(m_tail.size()) != m_tail;
    }
    if (reread)
        clear();
    if (file.size() == m_offset)
        return Update{reread ? 0 : before, reread && (before > 0 || skippedBefore > 0)};
    file.seek(m_offset);
    const QByteArray rest = file.readAll();
    file.close();

    const qsizetype whole = rest.lastIndexOf('\n') + 1;
    if (whole > 0) {
        readLines(QByteArray::fromRawData(rest.constData(), whole));
        m_tail = (m_tail + rest.left(whole)).right(tailSize);
        m_offset += whole;
    }
    const qsizetype kept = reread ? 0 : before;
    return Update{kept, reread ? (before > 0 || skippedBefore > 0 || !m_records.isEmpty() || m_skipped > 0)
                               : (m_records.size() != before || m_skipped != skippedBefore)};
}

void AnswersLog::readLines(const QByteArray &bytes)
{
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype end = bytes.indexOf('\n', start);
        const QByteArray line = QByteArray::fromRawData(bytes.constData() + start, end - start);
        start = end + 1;
        if (line.trimmed().isEmpty())
            continue;
        if (std::optional<answers::Record> record = answers::parseRecord(line))
            m_records.append(std::move(*record));
        else
            ++m_skipped;
    }
}
