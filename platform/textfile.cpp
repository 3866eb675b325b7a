#include "platform/textfile.h"

#include "platform/files.h"
#include "platform/ioerror.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace textfile {

namespace {
const char *const codePage = "windows-1251";

// Encodes one code point; "?" where the code page has no byte for it.
char encodeCodePoint(char32_t cp)
{
    if (cp == char32_t(ctrlZ))
        return ctrlZ;
    QStringEncoder encoder(codePage);
    const QByteArray out = encoder.encode(QString::fromUcs4(&cp, 1));
    if (out.size() != 1 || out.at(0) == ctrlZ)
        return '?';
    return out.at(0);
}
} // namespace

QString decode(const QByteArray &bytes)
{
    // Made once per thread: making a decoder costs more than decoding a short line.
    static thread_local QStringDecoder decoder(codePage, QStringDecoder::Flag::Stateless);
    return decoder.decode(bytes);
}

QByteArray encode(const QString &text)
{
    QStringEncoder encoder(codePage);
    QByteArray out = encoder.encode(text);
    // The codec writes Ctrl-Z for what it cannot map; a stray Ctrl-Z would end every later
    // read of the file, so such characters are redone one by one and become "?".
    if (!out.contains(ctrlZ))
        return out;
    out.clear();
    const QList<uint> codePoints = text.toUcs4();
    for (uint cp : codePoints)
        out.append(encodeCodePoint(char32_t(cp)));
    return out;
}

QStringList splitLines(const QByteArray &bytes)
{
    qsizetype end = bytes.indexOf(ctrlZ);
    if (end < 0)
        end = bytes.size();

    QStringList lines;
    qsizetype start = 0;
    while (start < end) {
        qsizetype cr = bytes.indexOf('\r', start);
        if (cr < 0 || cr >= end) {
            lines.append(decode(bytes.mid(start, end - start)));
            break;
        }
        lines.append(decode(bytes.mid(start, cr - start)));
        start = cr + 1;
        if (start < end && bytes.at(start) == '\n')
            ++start;
    }
    return lines;
}

QByteArray readBytes(const QString &path)
{
    const QString found = files::findFile(path);
    if (found.isEmpty())
        throw InOutError(InOutError::FileNotFound);

    const int fd = ::open(QFile::encodeName(found).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw InOutError::fromErrno(errno);

    QByteArray bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int err = errno;
            ::close(fd);
            throw InOutError::fromErrno(err);
        }
        bytes.append(buffer, n);
    }
    ::close(fd);
    return bytes;
}

QStringList readLines(const QString &path)
{
    return splitLines(readBytes(path));
}

QByteArray encodeLine(const QString &line)
{
    return encode(line) + "\r\n";
}

} // namespace textfile
