#include "platform/textfile.h"

#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/ioerror.h"
#include "platform/utf8.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace textfile {

QString decode(const QByteArray &bytes)
{
    return codepage::fromWindows1251(bytes);
}

QByteArray encode(const QString &text)
{
    return codepage::toWindows1251(text);
}

QString decodeText(QByteArrayView bytes)
{
    const qsizetype ctrlZAt = bytes.indexOf(ctrlZ);
    return decodeWhole(ctrlZAt < 0 ? bytes : bytes.first(ctrlZAt));
}

QString decodeWhole(QByteArrayView text)
{
    if (utf8::startsWithMark(text))
        return utf8::decode(text.sliced(3));
    bool multiByte = false;
    if (utf8::isValid(text, &multiByte)) {
        if (multiByte)
            return utf8::decode(text);
        return QString::fromLatin1(text); // plain ASCII reads the same either way, only faster
    }
    return codepage::fromWindows1251(text);
}

QStringList splitLines(const QByteArray &bytes)
{
    // CR and LF are the same single character in both encodings, so the text is split after
    // decoding.
    return splitText(decodeText(bytes));
}

QStringList splitText(const QString &text)
{
    const qsizetype end = text.size();
    QStringList lines;
    qsizetype start = 0;
    while (start < end) {
        qsizetype cr = text.indexOf(QLatin1Char('\r'), start);
        if (cr < 0) {
            lines.append(start == 0 ? text : text.sliced(start)); // a one-line file is not copied
            break;
        }
        lines.append(text.sliced(start, cr - start));
        start = cr + 1;
        if (start < end && text.at(start) == QLatin1Char('\n'))
            ++start;
    }
    return lines;
}

Head readHead(const QString &path, qint64 cap)
{
    const QString found = files::findFile(path);
    if (found.isEmpty())
        throw InOutError(InOutError::FileNotFound);
    const int fd = ::open(files::nativePath(found).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw InOutError::fromErrno(errno);

    // The size the file claims only makes the first room; what is read decides.
    struct stat st;
    const qint64 claimed = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? st.st_size : 0;
    Head head;
    head.bytes.resize(qsizetype(std::min(cap, claimed + 1)));
    qsizetype done = 0;
    char beyond;
    for (;;) {
        if (done == head.bytes.size() && done < cap)
            head.bytes.resize(qsizetype(std::min<qint64>(cap, qint64(done) * 2 + 65536)));
        const bool full = done == cap;
        const ssize_t n = full ? ::read(fd, &beyond, 1) : ::read(fd, head.bytes.data() + done, size_t(head.bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int err = errno;
            ::close(fd);
            throw InOutError::fromErrno(err);
        }
        if (n == 0) {
            head.size = done;
            break;
        }
        if (full) {
            head.size = std::max(claimed, cap + 1);
            break;
        }
        done += n;
    }
    ::close(fd);
    head.bytes.truncate(done);
    return head;
}

QByteArray readBytes(const QString &path)
{
    // No cap: the room the file claims first, and a file that grows meanwhile is read on.
    return readHead(path, std::numeric_limits<qint64>::max()).bytes;
}

QStringList readLines(const QString &path)
{
    return splitLines(readBytes(path));
}

QByteArray encodeLine(const QString &line)
{
    // A CR inside the text would split the line, a Ctrl-Z would end the file for every reader.
    QString text = line;
    for (QChar &c : text)
        if (c == QLatin1Char('\r') || c == QChar(ctrlZ))
            c = QLatin1Char('?');
    return encode(text) + "\r\n";
}

QByteArray encodeLines(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += encodeLine(line);
    return bytes;
}

} // namespace textfile
