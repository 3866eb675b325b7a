// The results append on any file: whatever the file held, the append keeps its bytes up to the
// first Ctrl-Z among the last 128, puts CR LF first when what is kept does not end a line, and
// adds exactly the new line, whole.
//
// Input: one byte giving the line's length (0..63) and whether a missing file is made, the line's
// bytes (Windows-1251 text), then the file's bytes.
#include "platform/ioerror.h"
#include "platform/sharedfile.h"
#include "platform/textfile.h"

#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

const QByteArray &filePath()
{
    static const QByteArray path = (::access("/dev/shm", W_OK) == 0 ? QByteArray("/dev/shm") : QByteArray("/tmp"))
                                   + "/velgo-results-fuzz-" + QByteArray::number(::getpid()) + ".txt";
    return path;
}

QByteArray readAll(const QByteArray &path)
{
    QByteArray bytes;
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return bytes;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
        bytes.append(buffer, n);
    ::close(fd);
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const qsizetype length = std::min<qsizetype>(data[0] % 64, qsizetype(size) - 1);
    const QByteArray lineBytes(reinterpret_cast<const char *>(data) + 1, length);
    const QByteArray before(reinterpret_cast<const char *>(data) + 1 + length, qsizetype(size) - 1 - length);
    const QString line = textfile::decode(lineBytes);

    const QByteArray &path = filePath();
    ::unlink(path.constData());
    const bool exists = !before.isEmpty() || data[0] >= 128; // an empty file, or no file at all
    if (exists) {
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0 || ::write(fd, before.constData(), size_t(before.size())) != ssize_t(before.size()))
            abort();
        ::close(fd);
    }

    const QByteArray written = textfile::encodeLine(line);
    try {
        appendSharedLine(QString::fromLocal8Bit(path), !exists, written, 0);
    } catch (const AppError &) {
        abort(); // nothing here may fail: the file is ours and the disk is memory
    }

    // What must be there, worked out apart from the code under test.
    QByteArray kept = before;
    const qsizetype searchFrom = std::max<qsizetype>(0, before.size() - 128);
    const qsizetype ctrlZ = before.indexOf('\x1A', searchFrom);
    if (ctrlZ >= 0)
        kept.truncate(ctrlZ);
    const bool ended = kept.isEmpty() || kept.endsWith('\r') || kept.endsWith("\r\n");
    const QByteArray expected = kept + (ended ? QByteArray() : QByteArray("\r\n")) + written;

    const QByteArray after = readAll(path);
    if (after != expected)
        abort();
    // The new line reads back as one whole line, the last, whatever the earlier bytes were.
    if (written.count('\r') != 1 || written.contains('\x1A') || !written.endsWith("\r\n"))
        abort();
    ::unlink(path.constData());
    return 0;
}
