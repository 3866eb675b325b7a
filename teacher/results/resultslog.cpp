#include "teacher/results/resultslog.h"

#include "platform/files.h"
#include "platform/textfile.h"
#include "teacher/results/followedfile.h"

#include <QFile>

namespace {

constexpr qsizetype tailSize = 64;
// The file is read a block at a time, and its lines are parsed block by block: a large file is
// never in memory whole as bytes.
constexpr qint64 blockSize = 4 << 20;

QByteArray bytesBefore(QFile &file, qint64 end)
{
    const qint64 start = std::max<qint64>(0, end - tailSize);
    file.seek(start);
    return file.read(end - start);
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
    m_identity = {};
    m_offset = 0;
    m_tail.clear();
    m_skipLf = false;
    m_pieceEnd = 0;
    m_piece.clear();
    m_pieceLong = false;
    m_pieceCtrlZ = false;
    m_pieceTail.clear();
    m_pieceShown = false;
    m_ctrlZLine = 0;
}

void ResultsLog::addLines(const QByteArray &batch)
{
    // CR is the same single character in both encodings, so the lines are split after decoding,
    // at each CR alone: their LFs were taken off already, and an LF that starts a line is its
    // own. A Ctrl-Z is kept in its line, where the table shows it.
    const QString text = textfile::decodeWhole(batch);
    m_records.reserve(m_records.size() + batch.count('\r') + 1);
    for (qsizetype start = 0; start < text.size();) {
        const qsizetype cr = text.indexOf(QLatin1Char('\r'), start);
        const qsizetype end = cr < 0 ? text.size() : cr;
        m_records.append(results::parseResultLine(text.sliced(start, end - start), m_settings));
        start = end + 1;
    }
}

ResultsLog::Update ResultsLog::refresh()
{
    const qsizetype before = m_records.size();
    QFile file;
    const Reopened opened = reopen(file, m_path, m_identity, m_offset, m_tail);
    if (!opened.open) {
        clear();
        return Update{0, before > 0};
    }
    const bool reread = opened.writtenAnew;
    if (reread)
        clear();
    m_identity = opened.identity;
    const qint64 size = opened.size;

    // A long piece without a line end is read on from where its reading stopped; a short one is
    // read again whole (it may be a line the quiz is still writing).
    const bool pieceKept = m_pieceLong && size >= m_pieceEnd && !writtenAnew(file, m_pieceEnd, m_pieceTail);
    if (pieceKept && size == m_pieceEnd)
        return Update{before, false};
    const QByteArray oldPiece = m_piece;
    const bool oldLong = m_pieceLong;
    if (!pieceKept) {
        m_piece.clear();
        m_pieceLong = false;
        m_pieceCtrlZ = false;
    }

    const qsizetype kept = reread ? 0 : before - (m_pieceShown ? 1 : 0);
    const int ctrlZBefore = m_ctrlZLine;
    QList<results::ResultRecord> shownBefore;
    if (m_pieceShown)
        shownBefore.append(m_records.takeLast());
    m_pieceShown = false;

    qint64 pos = pieceKept ? m_pieceEnd : m_offset;
    const qint64 offsetBefore = m_offset;
    file.seek(pos);
    QByteArray block;
    QByteArray batch; // the complete lines of this block, each ended by a CR
    qsizetype lines = 0, batchLines = 0;
    while (pos < size) {
        block.resize(qsizetype(std::min(blockSize, size - pos)));
        const qint64 got = file.read(block.data(), block.size());
        if (got <= 0)
            break;
        block.truncate(got);
        qsizetype i = 0;
        if (m_skipLf) {
            m_skipLf = false;
            if (block.at(0) == '\n') {
                i = 1;
                m_offset = pos + 1;
            }
        }
        while (i < block.size()) {
            const qsizetype cr = block.indexOf('\r', i);
            const qsizetype end = cr < 0 ? block.size() : cr;
            const QByteArrayView part = QByteArrayView(block).sliced(i, end - i);
            m_pieceCtrlZ = m_pieceCtrlZ || part.contains(textfile::ctrlZ);
            const qsizetype room = maxLineBytes - m_piece.size();
            if (part.size() > room)
                m_pieceLong = true;
            m_piece.append(part.first(std::min(part.size(), std::max<qsizetype>(room, 0))));
            if (cr < 0)
                break;
            qsizetype lineEnd = cr + 1;
            if (lineEnd < block.size() && block.at(lineEnd) == '\n')
                ++lineEnd;
            else if (lineEnd == block.size())
                m_skipLf = true; // its LF may be the next block's first byte, or come later
            if (m_ctrlZLine == 0 && m_pieceCtrlZ)
                m_ctrlZLine = lineNumber(m_records.size() + batchLines);
            batch += m_piece;
            batch += '\r';
            ++lines;
            ++batchLines;
            m_piece.clear();
            m_pieceLong = false;
            m_pieceCtrlZ = false;
            m_offset = pos + lineEnd;
            i = lineEnd;
        }
        pos += got;
        if (batch.size() >= blockSize) {
            addLines(batch);
            batch.clear();
            batchLines = 0;
        }
    }
    if (!batch.isEmpty())
        addLines(batch);
    m_pieceEnd = std::max(pos, m_offset);
    if (m_offset != offsetBefore)
        m_tail = bytesBefore(file, m_offset);
    m_pieceTail = m_pieceEnd > m_offset ? bytesBefore(file, m_pieceEnd) : QByteArray();

    // What follows a Ctrl-Z in the piece without a line end is an old editor's junk after the
    // text's end: the quiz's next append cuts it off. The line before it is shown.
    const qsizetype shownEnd = m_piece.indexOf(textfile::ctrlZ);
    const QByteArray shown = shownEnd < 0 ? m_piece : m_piece.first(shownEnd);
    if (!shown.isEmpty()) {
        m_records.append(results::parseResultLine(textfile::decodeWhole(shown), m_settings));
        m_pieceShown = true;
    }

    if (!reread && lines == 0 && m_piece == oldPiece && m_pieceLong == oldLong && m_ctrlZLine == ctrlZBefore
        && m_pieceShown == !shownBefore.isEmpty())
        return Update{before, false};
    return Update{kept, reread || m_records.size() != before || lines > 0 || !shownBefore.isEmpty()};
}
