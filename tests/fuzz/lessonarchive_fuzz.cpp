// The lesson archive reader on any bytes, as a teacher might drop any file on the lesson list:
// read into memory and unpacked into a fresh folder, both either refuse the archive (AppError)
// or give a lesson that keeps every limit: few enough files, each and all small enough, names
// the quiz can open, none twice in any letter case, a 1.txt among them. Unpacked, the folder
// holds exactly those files with those bytes; refused, it is left empty.
#include "teacher/editor/lessonarchive.h"

#include "lessonbase/lesson.h"
#include "platform/files.h"
#include "platform/regularfiles.h"
#include "platform/scratchfolder.h"

#include <QSet>

#include <cstdint>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace edit::archivelimits;

const QString &parentFolder()
{
    static const QString folder = [] {
        const QByteArray dir = (::access("/dev/shm", W_OK) == 0 ? QByteArray("/dev/shm") : QByteArray("/tmp"))
                               + "/velgo-archive-fuzz-" + QByteArray::number(::getpid());
        ::mkdir(dir.constData(), 0700);
        // Each input's folder is gone after it; the empty parent goes at the end of the run.
        static const QByteArray made = dir;
        std::atexit([] { ::rmdir(made.constData()); });
        return files::fromNativePath(dir);
    }();
    return folder;
}

void requireLesson(const edit::LessonArchive &lesson)
{
    if (lesson.files.size() > maxEntries || !edit::archivedNameProblem(lesson.proposedName).isEmpty())
        abort();
    qint64 total = 0;
    QSet<QString> folded;
    bool firstTask = false;
    for (const edit::ArchivedFile &f : lesson.files) {
        if (f.size > maxFileBytes || !edit::archivedNameProblem(f.name).isEmpty())
            abort();
        if (folded.contains(f.name.toCaseFolded()))
            abort();
        folded.insert(f.name.toCaseFolded());
        total += f.size;
        QString extension;
        firstTask = firstTask || (lesson::taskNumber(f.name, &extension) == 1 && extension == QLatin1String(".txt"));
    }
    if (total > maxTotalBytes || !firstTask)
        abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView zip(reinterpret_cast<const char *>(data), qsizetype(size));
    std::optional<edit::LessonArchive> inMemory;
    try {
        inMemory = edit::readLessonArchive(zip, QStringLiteral("fuzz.zip"));
        requireLesson(*inMemory);
        for (const edit::ArchivedFile &f : inMemory->files) {
            if (f.bytes.size() != f.size)
                abort();
        }
    } catch (const AppError &) {
    }

    files::ScratchFolder folder(parentFolder(), QStringLiteral(".fuzz-"));
    std::optional<edit::LessonArchive> unpacked;
    try {
        unpacked = edit::unpackLessonArchive(zip, QStringLiteral("fuzz.zip"), folder);
    } catch (const AppError &) {
    }
    // The two readings agree.
    if (inMemory.has_value() != unpacked.has_value())
        abort();
    const files::RegularFiles onDisk(folder.path());
    const QList<files::RegularFiles::Entry> entries = onDisk.entries();
    if (!unpacked) {
        if (!entries.isEmpty())
            abort();
        return 0;
    }
    requireLesson(*unpacked);
    if (entries.size() != unpacked->files.size() || unpacked->proposedName != inMemory->proposedName)
        abort();
    for (qsizetype i = 0; i < unpacked->files.size(); ++i) {
        const edit::ArchivedFile &f = unpacked->files.at(i);
        const std::optional<QByteArray> bytes = onDisk.read(f.name, maxFileBytes);
        if (!bytes || *bytes != inMemory->files.at(i).bytes || f.name != inMemory->files.at(i).name)
            abort();
    }
    return 0;
}
