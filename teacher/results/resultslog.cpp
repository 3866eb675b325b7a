#include "teacher/results/resultslog.h"

#include "platform/files.h"
#include "teacher/results/writtenanew.h"
#include "platform/textfile.h"

#include <QFile>

namespace {

constexpr qsizetype tailSize = 64;

// Where the complete lines of `bytes` (from `start` up to the text's end `textEnd`) end: after the
// last CR and the LF that follows it. A CR that is the very last byte read may still get its LF
// in the next read; `skipLf` says so.
qsizetype completeLinesEnd(const QByteArray &bytes, qsizetype start, qsizetype textEnd, bool endsText, bool *skipLf)
{
    const qsizetype lastCr = bytes.lastIndexOf('\r', textEnd - 1);
    if (lastCr < start)
        return start;
    qsizetype complete = lastCr + 1;
    if (complete < textEnd && bytes.at(complete) == '\n')
        ++complete;
    else if (complete == textEnd && !endsText)
        *skipLf = true;
    return complete;
}

} // namespace

ResultsLog::ResultsLog(QString path, regional::RegionalSettings settings)
    : m_path(std::move(path))
    , m_settings(std::move(settings))
{
}

void ResultsLog::clear()
{
    m_records.clear();
    m_offset = 0;
    m_tail.clear();
    m_skipLf = false;
    m_pending.clear();
    m_pendingShown = false;
}

ResultsLog::Update ResultsLog::refresh()
{
    const qsizetype before = m_records.size();
    const QString found = files::findFile(m_path);
    QFile file(found);
    if (found.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        clear();
        return Update{0, before > 0};
    }

    const bool reread = writtenAnew(file, m_offset, m_tail);
    if (reread)
        clear();
    file.seek(m_offset);
    QByteArray rest = file.readAll();
    file.close();

    if (!reread && rest == m_pending)
        return Update{before, false};

    // The unfinished line shown last time is read again with whatever followed it.
    qsizetype kept = reread ? 0 : before - (m_pendingShown ? 1 : 0);
    m_records.resize(kept);
    m_pending.clear();
    m_pendingShown = false;

    qsizetype start = 0;
    if (m_skipLf && !rest.isEmpty()) {
        m_skipLf = false;
        if (rest.at(0) == '\n')
            start = 1;
    }
    const qsizetype ctrlZ = rest.indexOf(textfile::ctrlZ, start);
    const qsizetype textEnd = ctrlZ < 0 ? rest.size() : ctrlZ;
    const qsizetype complete = completeLinesEnd(rest, start, textEnd, ctrlZ >= 0, &m_skipLf);

    const QStringList lines = textfile::splitLines(rest.mid(start, complete - start));
    m_records.reserve(m_records.size() + lines.size() + 1);
    for (const QString &line : lines)
        m_records.append(results::parseResultLine(line, m_settings));
    if (textEnd > complete) {
        m_records.append(results::parseResultLine(textfile::decode(rest.mid(complete, textEnd - complete)), m_settings));
        m_pendingShown = true;
    }

    m_tail = (m_tail + rest.left(complete)).right(tailSize);
    m_offset += complete;
    // The pending bytes are compared with the rest next time, so they include what follows.
    m_pending = rest.mid(complete);
    return Update{kept, reread || kept != before || m_records.size() != kept};
}
