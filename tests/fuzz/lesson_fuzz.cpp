// The lesson lookup and task reading on a small folder made from the input: a "menu.txt", one
// lesson folder whose on-disk name is raw bytes from the input (any code page), holding "1.txt",
// beside fixed folders named "Животные" in UTF-8, Windows-1251 and DOS 866. Every menu line is
// looked up and read as the quiz does, and the made folder must be found by each of its readings.
//
// Input: menu bytes, NUL, folder name bytes, NUL, task file bytes.
#include "lessonbase/lesson.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/ioerror.h"
#include "platform/textfile.h"

#include <QStringDecoder>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void writeFile(const QByteArray &path, QByteArrayView bytes)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        abort();
    if (::write(fd, bytes.data(), size_t(bytes.size())) != ssize_t(bytes.size()))
        abort();
    ::close(fd);
}

// A folder of our own on a memory file system, made once with its fixed lessons.
const QByteArray &baseFolder()
{
    static const QByteArray base = [] {
        QByteArray dir = "/dev/shm/velgo-lesson-fuzz-" + QByteArray::number(::getpid());
        if (::access("/dev/shm", W_OK) != 0)
            dir = "/tmp/velgo-lesson-fuzz-" + QByteArray::number(::getpid());
        ::mkdir(dir.constData(), 0755);
        const QByteArray names[] = {"\xD0\x96\xD0\xB8\xD0\xB2\xD0\xBE\xD1\x82\xD0\xBD\xD1\x8B\xD0\xB5",
                                    "\xC6\xE8\xE2\xEE\xF2\xED\xFB\xE5", "\x86\xA8\xA2\xAE\xE2\xAD\xEB\xA5"};
        for (const QByteArray &name : names) {
            ::mkdir((dir + '/' + name).constData(), 0755);
            writeFile(dir + '/' + name + "/1.txt", "\xEA\xEE\xF8\xEA\xE0\r\n");
        }
        return dir;
    }();
    return base;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView input(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype firstNul = input.indexOf('\0');
    const QByteArrayView menu = firstNul < 0 ? input : input.first(firstNul);
    const QByteArrayView rest = firstNul < 0 ? QByteArrayView() : input.sliced(firstNul + 1);
    const qsizetype secondNul = rest.indexOf('\0');
    QByteArray name = (secondNul < 0 ? rest : rest.first(secondNul)).toByteArray().left(NAME_MAX);
    const QByteArrayView task = secondNul < 0 ? QByteArrayView() : rest.sliced(secondNul + 1);
    name.replace('/', '_');
    if (name.isEmpty() || name == "." || name == "..")
        name = "lesson";

    const QByteArray &base = baseFolder();
    writeFile(base + "/menu.txt", menu);
    const QByteArray folder = base + '/' + name;
    const bool made = ::mkdir(folder.constData(), 0755) == 0;
    if (made)
        writeFile(folder + "/1.txt", task);

    const QString baseDir = files::fromNativePath(base);
    try {
        lesson::TaskTable table;
        const QStringList lines = lesson::readMenu(baseDir);
        for (qsizetype i = 0; i < lines.size() && i < 4; ++i) {
            const QString dir = lesson::lessonFolder(baseDir, lines.at(i));
            if (lesson::loadTasks(dir, table) > lesson::maxTasks)
                abort();
            (void)files::readablePath(files::findFolder(dir));
        }
    } catch (const AppError &) {
    }

    // The made folder is found by each reading of its name that is a name at all.
    if (made) {
        QStringList readings;
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom | QStringDecoder::Flag::Stateless);
        const QString text = utf8.decode(name);
        if (!utf8.hasError())
            readings = {text};
        else
            readings = {codepage::fromWindows1251(name), codepage::fromDos866(name)};
        for (const QString &reading : readings) {
            const bool nameable = !reading.contains(QLatin1Char('\\')) && !reading.contains(QLatin1Char('/'))
                                  && reading != QLatin1String(".") && reading != QLatin1String("..")
                                  && files::nativePath(reading).size() <= NAME_MAX;
            if (nameable && files::findFolder(files::joinPath(baseDir, reading)).isEmpty())
                abort();
        }
        ::unlink((folder + "/1.txt").constData());
        ::rmdir(folder.constData());
    }
    return 0;
}
