/*
 * Turns an AVI file's bytes into an AviClip by noting where the video frames lie, without decoding
 * them. AviClip::open finds and reads the file, fromBytes hands the bytes to AviParser, and parse
 * takes the stream and picture format from the header list before it accepts a frame list. Frames
 * are kept as offsets into the byte array the clip owns, and frameData turns them into views.
 * Damaged or unsupported input ends in refuse, whose exception abandons the half-built clip.
 */
#include "splash/avi/aviclip.h"

#include "platform/files.h"
#include "platform/ioerror.h"

#include <QFile>

#include <limits>
#include <optional>

namespace {

const QString cannotOpen = QStringLiteral("Cannot open AVI");

// A file this large is no intro clip; refusing it keeps a bad name from filling the memory.
constexpr qint64 maxFileSize = 512LL * 1024 * 1024;

[[noreturn]] void refuse()
{
    throw AppError(cannotOpen);
}

// Packs four characters with the first in the lowest byte, matching what u32 reads from the file:
// "RIFF" becomes 0x46464952. The array of five leaves room for the terminating zero.
constexpr quint32 fourcc(const char (&s)[5])
{
    return quint32(quint8(s[0])) | quint32(quint8(s[1])) << 8 | quint32(quint8(s[2])) << 16
           | quint32(quint8(s[3])) << 24;
}

} // namespace

// Walks the RIFF tree once; every offset it keeps has been checked against the bytes it owns.
class AviParser
{
public:
    explicit AviParser(const QByteArray &bytes) { m_clip.m_bytes = bytes; }

    AviClip parse()
    {
        const QByteArray &b = m_clip.m_bytes;
        // The length test comes first because u32 does no bounds check of its own.
        if (b.size() < 12 || u32(0) != fourcc("RIFF") || u32(8) != fourcc("AVI "))
            refuse();
        // The RIFF size counts from byte 8, hence the added 8. Bytes after that end are ignored,
        // and a file shorter than it declares is walked to its real end.
        const qsizetype end = std::min<qint64>(b.size(), 8 + qint64(u32(4)));
        walk(12, end, [this](quint32 id, qsizetype at, qsizetype size) {
            if (id != fourcc("LIST") || size < 4)
                return;
            const quint32 type = u32(at);
            if (type == fourcc("hdrl"))
                readHeaders(at + 4, at + size);
            else if (type == fourcc("movi") && m_videoStream >= 0)
                readFrames(at + 4, at + size);
        });
        // A clip that gets past this has at least one frame, which the player needs when it steps
        // modulo frameCount().
        if (m_videoStream < 0 || m_clip.m_frames.isEmpty())
            refuse();
        m_clip.m_microsecondsPerFrame = frameTime();
        return m_clip;
    }

private:
    quint32 u32(qsizetype at) const
    {
        const auto *p = reinterpret_cast<const uchar *>(m_clip.m_bytes.constData()) + at;
        return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
    }
    quint16 u16(qsizetype at) const
    {
        const auto *p = reinterpret_cast<const uchar *>(m_clip.m_bytes.constData()) + at;
        return quint16(p[0] | p[1] << 8);
    }

    // Calls visit(id, dataOffset, dataSize) for each chunk in [begin, end); a chunk that runs past
    // its parent means a cut or damaged file.
    template<typename Visit>
    void walk(qsizetype begin, qsizetype end, Visit visit)
    {
        qsizetype at = begin;
        while (at < end) {
            if (end - at < 8)
                refuse();
            const quint32 id = u32(at);
            // Held in 64 bits so that a size near 4 GiB stays positive in the comparison below.
            const qint64 size = u32(at + 4);
            if (size > end - at - 8)
                refuse();
            visit(id, at + 8, qsizetype(size));
            // Chunks are padded to an even length and the size leaves the pad byte out: a 5-byte
            // chunk moves on by 8 + 5 + 1 = 14. A missing pad at the very end only carries `at`
            // one past `end`, which stops the loop.
            at += 8 + size + (size & 1);
        }
    }

    void readHeaders(qsizetype begin, qsizetype end)
    {
        walk(begin, end, [this](quint32 id, qsizetype at, qsizetype size) {
            if (id == fourcc("avih") && size >= 4)
                m_headerFrameTime = u32(at);
            else if (id == fourcc("LIST") && size >= 4 && u32(at) == fourcc("strl"))
                readStream(at + 4, at + size);
        });
    }

    void readStream(qsizetype begin, qsizetype end)
    {
        // Streams of every type are counted, since the frame chunks' two-digit prefix refers to
        // this numbering.
        const int stream = m_streams++;
        std::optional<quint32> type;
        walk(begin, end, [&](quint32 id, qsizetype at, qsizetype size) {
            if (id == fourcc("strh")) {
                // The rate, the last field read here, ends at byte 28.
                if (size < 28)
                    refuse();
                type = u32(at);
                if (*type == fourcc("auds"))
                    refuse();
                // The first video stream wins; later ones are counted but their frames are not
                // collected.
                if (*type == fourcc("vids") && m_videoStream < 0) {
                    m_videoStream = stream;
                    m_scale = u32(at + 20);
                    m_rate = u32(at + 24);
                }
            } else if (id == fourcc("strf") && m_videoStream == stream && type == fourcc("vids")) {
                readFormat(at, size);
            }
        });
        // The width stays 0 until readFormat has accepted a format, so this catches a video stream
        // without one.
        if (m_videoStream == stream && m_clip.m_format.width == 0)
            refuse();
    }

    void readFormat(qsizetype at, qsizetype size)
    {
        if (size < 40)
            refuse();
        const quint32 headerSize = u32(at);
        const qint64 width = qint32(u32(at + 4));
        const qint64 height = qint32(u32(at + 8));
        const int bitCount = u16(at + 14);
        const quint32 compression = u32(at + 16);
        const quint32 colorsUsed = u32(at + 32);

        // A negative height marks rows stored top-down. Negating in 64 bits is sound even for the
        // lowest 32-bit value.
        const qint64 rows = height < 0 ? -height : height;
        // Both limits are needed: 4096 by 4096 passes the side check but exceeds maxPixels.
        if (width < 1 || width > AviClip::maxSide || rows < 1 || rows > AviClip::maxSide
            || width * rows > AviClip::maxPixels || headerSize < 40 || headerSize > quint32(size))
            refuse();

        FrameFormat &f = m_clip.m_format;
        if (compression == FrameFormat::Rgb && (bitCount == 8 || bitCount == 16 || bitCount == 24 || bitCount == 32))
            f.compression = FrameFormat::Rgb;
        else if (compression == FrameFormat::Rle8 && bitCount == 8)
            f.compression = FrameFormat::Rle8;
        else if (compression == FrameFormat::Rle4 && bitCount == 4)
            f.compression = FrameFormat::Rle4;
        else
            refuse();
        // Run-length frames are stored bottom-up only.
        if (height < 0 && f.compression != FrameFormat::Rgb)
            refuse();

        f.width = int(width);
        f.height = int(rows);
        f.bottomUp = height > 0;
        f.bitCount = bitCount;
        if (bitCount <= 8) {
            const quint32 most = 1u << bitCount;
            // Zero colours used means a full palette: 256 entries at 8 bits, so 1024 bytes must
            // follow the header.
            const quint32 count = colorsUsed == 0 ? most : colorsUsed;
            if (count > most || qint64(count) * 4 > size - qint64(headerSize))
                refuse();
            f.palette.clear();
            for (quint32 i = 0; i < count; ++i) {
                const qsizetype entry = at + headerSize + 4 * i;
                const auto *p = reinterpret_cast<const uchar *>(m_clip.m_bytes.constData()) + entry;
                // Palette entries are stored blue, green, red and a spare byte.
                f.palette.append(qRgb(p[2], p[1], p[0]));
            }
        }
    }

    // Frames sit in the list directly or one level down in "rec " groups; deeper lists are not
    // followed, so a crafted file cannot nest its way through the stack.
    void readFrames(qsizetype begin, qsizetype end, bool inGroup = false)
    {
        walk(begin, end, [this, inGroup](quint32 id, qsizetype at, qsizetype size) {
            if (id == fourcc("LIST")) {
                if (!inGroup && size >= 4 && u32(at) == fourcc("rec "))
                    readFrames(at + 4, at + size, true);
                return;
            }
            const char c[4] = {char(id), char(id >> 8), char(id >> 16), char(id >> 24)};
            const bool digits = c[0] >= '0' && c[0] <= '9' && c[1] >= '0' && c[1] <= '9';
            // For video stream 1, "01dc" goes on to the type check while "00dc" is skipped.
            if (!digits || (c[0] - '0') * 10 + (c[1] - '0') != m_videoStream)
                return;
            // A chunk of size 0 is recorded too, and so keeps its place in the timing as a dropped
            // frame.
            if (c[2] == 'd' && (c[3] == 'b' || c[3] == 'c'))
                m_clip.m_frames.append({at, size});
        });
    }

    // The main header's figure wins; the stream's rate and scale stand in when it is missing.
    qint64 frameTime() const
    {
        if (m_headerFrameTime > 0)
            return m_headerFrameTime;
        // Scale over rate is seconds per frame: 1 over 25 gives 40000 microseconds. The lower
        // bound of 1 covers a quotient that rounds down to 0.
        if (m_rate > 0 && m_scale > 0)
            return std::max<qint64>(1, qint64(m_scale) * 1000000 / m_rate);
        // With no usable timing at all, ten frames a second.
        return 100000;
    }

    AviClip m_clip;
    int m_streams = 0;
    // Stays -1 until a video stream header is met.
    int m_videoStream = -1;
    quint32 m_headerFrameTime = 0;
    quint32 m_scale = 0;
    quint32 m_rate = 0;
};

AviClip AviClip::fromBytes(const QByteArray &bytes)
{
    return AviParser(bytes).parse();
}

AviClip AviClip::open(const QString &fileName)
{
    const QString path = files::findFile(fileName);
    if (path.isEmpty())
        refuse();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > maxFileSize)
        refuse();
    return fromBytes(file.readAll());
}

// The view points into the clip's own bytes, so it must not outlive them. An index out of range
// gives an empty view, the same as a dropped frame.
QByteArrayView AviClip::frameData(int index) const
{
    if (index < 0 || index >= m_frames.size())
        return {};
    const Span &s = m_frames.at(index);
    return QByteArrayView(m_bytes.constData() + s.offset, s.size);
}
