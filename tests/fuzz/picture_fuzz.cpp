// A question's picture as the teacher's program looks at it (picture::lookAt, over the BMP header
// checks of platform/bitmapfile): the input is the file "6.bmp". Whatever it holds or claims, the
// look stays within its bounds, and a picture it decodes is decoded exactly as the quiz's own
// reading (picture::readPicture) decodes it.
#include "lessonbase/questionpicture.h"
#include "platform/bitmapfile.h"
#include "platform/files.h"
#include "platform/ioerror.h"

#include <QImage>

#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray &pictureFile()
{
    static const QByteArray path = [] {
        QByteArray dir = "/dev/shm/velgo-picture-fuzz-" + QByteArray::number(::getpid());
        if (::access("/dev/shm", W_OK) != 0)
            dir = "/tmp/velgo-picture-fuzz-" + QByteArray::number(::getpid());
        ::mkdir(dir.constData(), 0755);
        return dir + "/6.bmp";
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView input(reinterpret_cast<const char *>(data), qsizetype(size));
    const int fd = ::open(pictureFile().constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, input.data(), size) != ssize_t(size))
        abort();
    ::close(fd);

    const QSize claimed = bitmapfile::claimedSize(input);
    if (claimed.isValid() && (claimed.width() <= 0 || claimed.height() <= 0))
        abort();
    (void)bitmapfile::isWhole(input);

    const QString path = files::fromNativePath(pictureFile());
    const picture::Look look = picture::lookAt(path);
    if ((look.verdict == picture::Look::Shown) != !look.image.isNull())
        abort();
    if (look.verdict == picture::Look::Shown && look.size != look.image.size())
        abort();
    if (look.fileSize != qint64(size) || (look.verdict == picture::Look::Empty) != (size == 0))
        abort();
    // Where the look decoded, it agrees with the quiz.
    if (look.verdict == picture::Look::Shown || look.verdict == picture::Look::Unreadable) {
        QImage quiz;
        try {
            quiz = picture::readPicture(path);
        } catch (const AppError &) {
        }
        // Compared as shown: a bitmap's pixels may name colours beyond its table, which QImage's
        // own comparison reads past the table's end for, while drawing shows them black.
        const auto shown = [](const QImage &image) { return image.convertToFormat(QImage::Format_ARGB32); };
        if (quiz.isNull() != look.image.isNull() || (!quiz.isNull() && shown(quiz) != shown(look.image)))
            abort();
    }
    return 0;
}
