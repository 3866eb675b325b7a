#include "teacher/editor/lessonarchive.h"

#include "lessonbase/lesson.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/regularfiles.h"
#include "platform/scratchfolder.h"
#include "platform/utf8.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <climits>
#include <clocale>
#include <locale.h>
#include <memory>

#ifndef VELGO_VERSION
#define VELGO_VERSION "0"
#endif

namespace edit {

using namespace archivelimits;

Cancelled::Cancelled() : AppError(QStringLiteral("Отменено.")) {}

namespace {

// Names and texts of the archive as messages show them: a hostile name may be long.
QString shown(const QString &text)
{
    constexpr int most = 60;
    return text.size() > most ? text.left(most) + QStringLiteral("…") : text;
}

QString megabytes(qint64 bytes)
{
    return QString::number(bytes >> 20);
}

// libarchive turns names into the character set of the calling thread's C locale. For the time
// of each use the thread takes a UTF-8 locale of its own, so names come out as UTF-8 whatever
// locale the program was started in (the tests run in "C"), and the program's stays as it was.
class Utf8Locale
{
public:
    Utf8Locale()
    {
        static const locale_t utf8 = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(nullptr));
        if (utf8)
            m_previous = ::uselocale(utf8);
    }
    ~Utf8Locale()
    {
        if (m_previous)
            ::uselocale(m_previous);
    }
    Utf8Locale(const Utf8Locale &) = delete;
    Utf8Locale &operator=(const Utf8Locale &) = delete;

private:
    locale_t m_previous = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Reading

QString damaged(const QString &archiveName)
{
    return QStringLiteral("Архив «%1» повреждён или это не архив ZIP.").arg(shown(archiveName));
}

quint32 le32(QByteArrayView bytes, qsizetype at)
{
    const auto b = [&](int i) { return quint32(uchar(bytes.at(at + i))); };
    return b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24;
}

quint64 le64(QByteArrayView bytes, qsizetype at)
{
    return quint64(le32(bytes, at)) | quint64(le32(bytes, at + 4)) << 32;
}

// libarchive reads every record of the central directory into memory before it gives out the
// first entry, walking from where the end record says the directory starts to the end of the
// file, whatever the record claims to count: 100 MB of the smallest records cost 600 MB and four
// seconds before an entry count could stop it. So the end record is found first the way
// libarchive finds it (the last signature in the last 16 KB), and the span from the directory's
// start to the end of the file (ZIP64's start as well when it has one) is bounded.
void requireSmallDirectory(QByteArrayView zip, const QString &archiveName)
{
    const qsizetype size = zip.size();
    const qsizetype tail = std::min<qsizetype>(16 * 1024, size);
    qsizetype end = -1;
    for (qsizetype i = tail - 22; i > 0; --i) {
        const qsizetype at = size - tail + i;
        if (zip.sliced(at, 4) == QByteArrayView("PK\x05\x06", 4)) {
            end = at;
            break;
        }
    }
    if (end < 0)
        throw AppError(damaged(archiveName));
    qint64 start = le32(zip, end + 16);
    const quint32 declared = uchar(zip.at(end + 10)) | uchar(zip.at(end + 11)) << 8;
    if (end >= 20 && zip.sliced(end - 20, 4) == QByteArrayView("PK\x06\x07", 4)) {
        const quint64 record = le64(zip, end - 20 + 8);
        if (size < 56 || record > quint64(size) - 56 || zip.sliced(qsizetype(record), 4) != QByteArrayView("PK\x06\x06", 4))
            throw AppError(damaged(archiveName));
        start = qint64(std::min<quint64>(quint64(start), le64(zip, qsizetype(record) + 48)));
    }
    if (declared > quint32(maxEntries) && declared != 0xFFFF)
        throw AppError(QStringLiteral("В архиве «%1» больше %2 файлов: столько в занятии не бывает.").arg(shown(archiveName)).arg(maxEntries));
    if (start > size)
        throw AppError(damaged(archiveName));
    if (size - start > maxDirectoryBytes)
        throw AppError(QStringLiteral("Оглавление архива «%1» больше %2 МБ: столько файлов в занятии не бывает.")
                           .arg(shown(archiveName), megabytes(maxDirectoryBytes)));
}

// One reading of the archive by libarchive, from memory; only the central directory's view of
// ZIP (what Windows shows too), which alone tells links and devices apart from files.
class Reader
{
public:
    // `nameCharset`: how names without the UTF-8 flag are read.
    Reader(QByteArrayView zip, const char *nameCharset, const QString &archiveName)
        : m_archive(archive_read_new(), &archive_read_free), m_name(archiveName)
    {
        if (!m_archive)
            throw std::bad_alloc();
        archive_read_support_format_zip_seekable(handle());
        if (archive_read_set_format_option(handle(), "zip", "hdrcharset", nameCharset) != ARCHIVE_OK
            || archive_read_open_memory(handle(), zip.data(), size_t(zip.size())) != ARCHIVE_OK)
            throw AppError(damaged(archiveName));
    }

    // The next entry, or null at the end.
    archive_entry *next()
    {
        archive_entry *entry = nullptr;
        const int r = archive_read_next_header(handle(), &entry);
        if (r == ARCHIVE_EOF)
            return nullptr;
        // A warning here is a name that could not be turned into text: no file is made of it.
        if (r != ARCHIVE_OK || !archive_entry_pathname_utf8(entry))
            throw AppError(damaged(m_name));
        return entry;
    }
    archive *handle() const { return m_archive.get(); }

private:
    std::unique_ptr<archive, decltype(&archive_read_free)> m_archive;
    QString m_name;
};

struct Header
{
    QByteArray name; // UTF-8 as libarchive gave it
    int type = 0;
    bool link = false;
    bool encrypted = false;
    qint64 declared = -1; // the size the archive claims
};

QList<Header> readHeaders(QByteArrayView zip, const char *nameCharset, const QString &archiveName)
{
    const Utf8Locale locale;
    Reader reader(zip, nameCharset, archiveName);
    QList<Header> headers;
    while (archive_entry *entry = reader.next()) {
        if (headers.size() == maxEntries)
            throw AppError(QStringLiteral("В архиве «%1» больше %2 файлов: столько в занятии не бывает.").arg(shown(archiveName)).arg(maxEntries));
        Header h;
        h.name = archive_entry_pathname_utf8(entry);
        h.type = int(archive_entry_filetype(entry));
        h.link = archive_entry_hardlink(entry) != nullptr || archive_entry_symlink(entry) != nullptr;
        h.encrypted = archive_entry_is_encrypted(entry);
        h.declared = archive_entry_size_is_set(entry) ? archive_entry_size(entry) : -1;
        headers.append(h);
    }
    return headers;
}

// Letters of the Russian alphabet in a reading of a name: of DOS 866 and Windows-1251, the code
// page a name was written in gives more of them (the other gives box drawing, "Ђ", "‰", ...).
int russianLetters(const QString &text)
{
    return int(std::count_if(text.begin(), text.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= 0x410 && u <= 0x44F) || u == 0x401 || u == 0x451;
    }));
}

// The names of the entries as text. A name with the UTF-8 flag reads the same whatever code page
// libarchive is told for names without it, so two readings (Latin-1, which keeps each byte, and
// DOS 866) tell which names carry their bytes bare; those are read in one code page for the whole
// archive, as one program wrote them all: UTF-8 when they all are UTF-8, else whichever of DOS
// 866 and Windows-1251 reads as more Russian letters. A Mac writes letters with their accents
// apart ("й" as "и" and a breve): every name is composed, as Windows writes it.
QStringList decodeNames(const QList<Header> &latin, const QList<Header> &dos, const QString &archiveName)
{
    if (latin.size() != dos.size())
        throw AppError(damaged(archiveName));
    QList<QByteArray> bare;
    QList<qsizetype> bareAt;
    QStringList names;
    for (qsizetype i = 0; i < latin.size(); ++i) {
        const QString text = QString::fromUtf8(latin.at(i).name);
        if (latin.at(i).name == dos.at(i).name) {
            names.append(text);
            continue;
        }
        names.append(QString());
        bare.append(text.toLatin1());
        bareAt.append(i);
    }
    const bool allUtf8 = std::all_of(bare.begin(), bare.end(), [](const QByteArray &b) { return utf8::isValid(b); });
    int dosScore = 0, windowsScore = 0;
    if (!allUtf8) {
        for (const QByteArray &b : std::as_const(bare)) {
            dosScore += russianLetters(codepage::fromDos866(b));
            windowsScore += russianLetters(codepage::fromWindows1251(b));
        }
    }
    for (qsizetype k = 0; k < bare.size(); ++k) {
        const QByteArray &b = bare.at(k);
        names[bareAt.at(k)] = allUtf8 ? QString::fromUtf8(b) : windowsScore > dosScore ? codepage::fromWindows1251(b) : codepage::fromDos866(b);
    }
    for (QString &name : names)
        name = name.normalized(QString::NormalizationForm_C);
    return names;
}

bool isReservedOnWindows(const QString &name)
{
    const QString stem = name.section(QLatin1Char('.'), 0, 0).toUpper();
    static const QStringList devices = {QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"), QStringLiteral("NUL")};
    if (devices.contains(stem))
        return true;
    return stem.size() == 4 && (stem.startsWith(QLatin1String("COM")) || stem.startsWith(QLatin1String("LPT"))) && stem.at(3) >= u'1'
           && stem.at(3) <= u'9';
}

enum class Role { LessonFile, Manifest, Skipped };

struct Planned
{
    QByteArray latinName; // the name libarchive gives under Latin-1, to find the entry again
    Role role = Role::Skipped;
    QString name;
    qint64 declared = -1;
};

struct Plan
{
    QList<Planned> entries;
    QString topFolder; // empty when the files lie at the top
    qint64 declaredTotal = 0;
};

// What every entry is and where it goes, refusing the archive for the first entry that has no
// place in a lesson.
Plan planEntries(const QList<Header> &headers, const QStringList &names, const QString &archiveName)
{
    const QString arc = shown(archiveName);
    struct Split
    {
        QStringList parts;
        bool folder;
    };
    QList<Split> splits;
    Plan plan;
    for (qsizetype i = 0; i < headers.size(); ++i) {
        const Header &h = headers.at(i);
        const QString &name = names.at(i);
        if (h.link || h.type == AE_IFLNK)
            throw AppError(QStringLiteral("В архиве «%1» есть ссылка «%2»: ссылки из архива не распаковываются.").arg(arc, shown(name)));
        if (h.type != AE_IFREG && h.type != AE_IFDIR)
            throw AppError(QStringLiteral("В архиве «%1» есть особый файл «%2» (устройство или канал): такие не распаковываются.").arg(arc, shown(name)));
        if (h.encrypted)
            throw AppError(QStringLiteral("Файл «%2» в архиве «%1» зашифрован: сохраните архив без пароля.").arg(arc, shown(name)));
        QString path = name;
        path.replace(QLatin1Char('\\'), QLatin1Char('/'));
        const bool folder = h.type == AE_IFDIR;
        if (folder && path.endsWith(QLatin1Char('/')))
            path.chop(1);
        const QStringList parts = path.split(QLatin1Char('/'));
        const bool outside = path.isEmpty() || path.startsWith(QLatin1Char('/')) || parts.first().contains(QLatin1Char(':'))
                             || std::any_of(parts.begin(), parts.end(), [](const QString &p) {
                                    return p.isEmpty() || p == QLatin1String(".") || p == QLatin1String("..");
                                });
        if (outside)
            throw AppError(QStringLiteral("В архиве «%1» есть путь «%2», ведущий за пределы папки занятия.").arg(arc, shown(name)));
        if (h.declared > maxFileBytes)
            throw AppError(QStringLiteral("Файл «%2» в архиве «%1» больше %3 МБ: в занятии таких не бывает.").arg(arc, shown(name), megabytes(maxFileBytes)));
        plan.entries.append({headers.at(i).name, Role::Skipped, QString(), h.declared});
        splits.append({parts, folder});
    }

    // A Mac adds "__MACOSX/" with its own notes on each file; they are no part of the lesson.
    auto macNotes = [](const Split &s) { return s.parts.first() == QLatin1String("__MACOSX"); };
    auto isManifest = [](const Split &s) {
        return !s.folder && s.parts.size() == 1 && s.parts.first().compare(QLatin1String(manifestName), Qt::CaseInsensitive) == 0;
    };

    // Inside one top folder when every entry but the manifest lies in the same one.
    QString top;
    bool oneTop = true;
    for (const Split &s : std::as_const(splits)) {
        if (macNotes(s) || isManifest(s))
            continue;
        if (s.parts.size() == 1 && !s.folder) {
            oneTop = false;
            break;
        }
        if (top.isEmpty())
            top = s.parts.first();
        else if (top.compare(s.parts.first(), Qt::CaseInsensitive) != 0) {
            oneTop = false;
            break;
        }
    }
    if (top.isEmpty())
        oneTop = false;
    if (oneTop) {
        const QString problem = archivedNameProblem(top);
        if (!problem.isEmpty())
            throw AppError(QStringLiteral("В архиве «%1» папка «%2» названа так, что викторина её не откроет: %3").arg(arc, shown(top), problem));
        plan.topFolder = top;
    }

    QHash<QString, QString> seen; // case-folded name -> the name as the archive has it
    bool manifestSeen = false;
    for (qsizetype i = 0; i < splits.size(); ++i) {
        const Split &s = splits.at(i);
        Planned &p = plan.entries[i];
        if (macNotes(s))
            continue;
        if (isManifest(s) && !manifestSeen) {
            manifestSeen = true;
            p.role = Role::Manifest;
            continue;
        }
        QStringList inside = s.parts;
        if (oneTop)
            inside.removeFirst();
        if (inside.isEmpty())
            continue; // the top folder's own entry
        if (inside.size() > 1 || s.folder)
            throw AppError(QStringLiteral("В архиве «%1» есть вложенная папка «%2»: в папке занятия других папок не бывает.")
                               .arg(arc, shown(s.parts.mid(0, oneTop ? 2 : 1).join(QLatin1Char('/')))));
        const QString &fileName = inside.first();
        const QString problem = archivedNameProblem(fileName);
        if (!problem.isEmpty())
            throw AppError(QStringLiteral("Файл «%2» в архиве «%1» назван так, что викторина его не откроет: %3").arg(arc, shown(fileName), problem));
        const QString folded = fileName.toCaseFolded();
        if (seen.contains(folded)) {
            const QString &other = seen.value(folded);
            if (other == fileName)
                throw AppError(QStringLiteral("В архиве «%1» файл «%2» есть дважды.").arg(arc, shown(fileName)));
            throw AppError(QStringLiteral("В архиве «%1» есть и «%2», и «%3»: викторина не различает имена по регистру букв.")
                               .arg(arc, shown(other), shown(fileName)));
        }
        seen.insert(folded, fileName);
        p.role = Role::LessonFile;
        p.name = fileName;
        plan.declaredTotal += std::max<qint64>(p.declared, 0);
    }
    if (plan.declaredTotal > maxTotalBytes)
        throw AppError(QStringLiteral("Архив «%1» распаковывается больше чем в %2 МБ: занятие столько не занимает.").arg(arc, megabytes(maxTotalBytes)));
    const bool hasFirstTask = std::any_of(seen.begin(), seen.end(), [](const QString &fileName) {
        QString extension;
        return lesson::taskNumber(fileName, &extension) == 1 && extension == QLatin1String(".txt");
    });
    if (!hasFirstTask)
        throw AppError(QStringLiteral("В архиве «%1» нет файла 1.txt: это не занятие.").arg(arc));
    return plan;
}

std::optional<LessonManifest> parseManifest(const QByteArray &bytes)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonObject o = doc.object();
    if (o.value(QLatin1String("format")).toString() != QLatin1String("velgo-lesson"))
        return std::nullopt;
    LessonManifest m;
    m.menuEntry = o.value(QLatin1String("menu")).toString();
    m.tasks = o.value(QLatin1String("tasks")).toInt();
    m.programVersion = o.value(QLatin1String("program")).toString();
    return m;
}

// Where the files' bytes go as they are unpacked.
class Sink
{
public:
    virtual ~Sink() = default;
    virtual void begin(const QString &name) = 0;
    virtual void write(const char *data, qsizetype size) = 0;
    virtual void end() = 0;
};

class MemorySink : public Sink
{
public:
    explicit MemorySink(QList<ArchivedFile> &files) : m_files(files) {}
    void begin(const QString &name) override { m_files.append({name, 0, {}}); }
    void write(const char *data, qsizetype size) override
    {
        m_files.last().bytes.append(data, size);
        m_files.last().size += size;
    }
    void end() override { m_files.last().bytes.squeeze(); }

private:
    QList<ArchivedFile> &m_files;
};

class FolderSink : public Sink
{
public:
    FolderSink(files::ScratchFolder &folder, QList<ArchivedFile> &files) : m_folder(folder), m_files(files) {}
    ~FolderSink() override
    {
        if (m_done)
            return;
        m_file.reset();
        // A failure on the way: the folder is given back as it was given.
        for (const ArchivedFile &f : std::as_const(m_files)) {
            try {
                m_folder.removeFile(f.name);
            } catch (const AppError &) {
            }
        }
    }
    void begin(const QString &name) override
    {
        m_files.append({name, 0, {}});
        m_file.emplace(m_folder.createFile(name));
    }
    void write(const char *data, qsizetype size) override
    {
        m_file->write(data, size);
        m_files.last().size += size;
    }
    void end() override
    {
        m_file->finish();
        m_file.reset();
    }
    void done() { m_done = true; }

private:
    files::ScratchFolder &m_folder;
    QList<ArchivedFile> &m_files;
    std::optional<files::ScratchFolder::NewFile> m_file;
    bool m_done = false;
};

QString proposedName(const LessonArchive &lesson, const Plan &plan, const QString &archiveName)
{
    if (lesson.manifest && archivedNameProblem(lesson.manifest->menuEntry).isEmpty())
        return lesson.manifest->menuEntry;
    if (!plan.topFolder.isEmpty())
        return plan.topFolder;
    QString stem = QFileInfo(archiveName).fileName();
    if (stem.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive))
        stem.chop(4);
    stem = stem.trimmed();
    if (!stem.isEmpty() && archivedNameProblem(stem).isEmpty())
        return stem;
    return QStringLiteral("Занятие");
}

LessonArchive readArchive(QByteArrayView zip, const QString &archiveName, Sink &sink, const ArchiveProgress &progress)
{
    const QString arc = shown(archiveName);
    if (zip.size() > maxArchiveBytes)
        throw AppError(QStringLiteral("Архив «%1» больше %2 МБ: занятие столько не занимает.").arg(arc, megabytes(maxArchiveBytes)));
    requireSmallDirectory(zip, archiveName);
    const QList<Header> latin = readHeaders(zip, "ISO-8859-1", archiveName);
    const QList<Header> dos = readHeaders(zip, "CP866", archiveName);
    const Plan plan = planEntries(latin, decodeNames(latin, dos, archiveName), archiveName);

    LessonArchive lesson;
    const Utf8Locale locale;
    Reader reader(zip, "ISO-8859-1", archiveName);
    qint64 total = 0;
    const qint64 expected = std::max<qint64>(plan.declaredTotal, 1);
    QByteArray block(64 * 1024, Qt::Uninitialized);
    for (const Planned &p : plan.entries) {
        archive_entry *entry = reader.next();
        if (!entry || QByteArrayView(archive_entry_pathname_utf8(entry)) != QByteArrayView(p.latinName))
            throw AppError(damaged(archiveName));
        if (p.role == Role::Skipped)
            continue;
        const bool manifest = p.role == Role::Manifest;
        QByteArray manifestBytes;
        if (!manifest)
            sink.begin(p.name);
        qint64 size = 0;
        for (;;) {
            const la_ssize_t n = archive_read_data(reader.handle(), block.data(), size_t(block.size()));
            if (n < 0)
                throw AppError(QStringLiteral("Архив «%1» повреждён: файл «%2» не читается.").arg(arc, shown(p.name.isEmpty() ? QLatin1String(manifestName) : p.name)));
            if (n == 0)
                break;
            // What the archive claimed does not count here: only the bytes it really gives.
            size += n;
            total += n;
            if (size > maxFileBytes)
                throw AppError(QStringLiteral("Файл «%2» в архиве «%1» распаковывается больше чем в %3 МБ: в занятии таких не бывает.")
                                   .arg(arc, shown(p.name), megabytes(maxFileBytes)));
            if (total > maxTotalBytes)
                throw AppError(QStringLiteral("Архив «%1» распаковывается больше чем в %2 МБ: занятие столько не занимает.").arg(arc, megabytes(maxTotalBytes)));
            if (manifest) {
                if (size > maxManifestBytes)
                    break; // no manifest of ours; the rest of it is not even unpacked
                manifestBytes.append(block.constData(), n);
            } else {
                sink.write(block.constData(), n);
            }
            if (progress && !progress(total, std::max(expected, total)))
                throw Cancelled();
        }
        if (manifest)
            lesson.manifest = parseManifest(manifestBytes);
        else
            sink.end();
    }
    if (reader.next())
        throw AppError(damaged(archiveName));
    lesson.proposedName = proposedName(lesson, plan, archiveName);
    return lesson;
}

// ---------------------------------------------------------------------------------------------
// Packing

// Task files first, in task order (1.txt, 1.wav, 1.bmp, 2.txt, ...), then the rest by name.
bool packedBefore(const QString &a, const QString &b)
{
    QString extA, extB;
    const int na = lesson::taskNumber(a, &extA);
    const int nb = lesson::taskNumber(b, &extB);
    const auto rank = [](const QString &ext) { return ext == QLatin1String(".txt") ? 0 : ext == QLatin1String(".wav") ? 1 : 2; };
    if ((na == 0) != (nb == 0))
        return na != 0;
    if (na != nb)
        return na < nb;
    if (na != 0 && rank(extA) != rank(extB))
        return rank(extA) < rank(extB);
    return a.compare(b, Qt::CaseInsensitive) < 0;
}

class Writer
{
public:
    explicit Writer(QByteArray &out) : m_archive(archive_write_new(), &archive_write_free)
    {
        if (!m_archive)
            throw std::bad_alloc();
        archive *a = m_archive.get();
        // Deflate, names in UTF-8 with the flag that says so, and no padding after the end.
        if (archive_write_set_format_zip(a) != ARCHIVE_OK
            || archive_write_set_format_option(a, "zip", "compression", "deflate") != ARCHIVE_OK
            || archive_write_set_format_option(a, "zip", "hdrcharset", "UTF-8") != ARCHIVE_OK
            || archive_write_set_bytes_per_block(a, 0) != ARCHIVE_OK
            || archive_write_open2(a, &out, nullptr, &Writer::append, nullptr, nullptr) != ARCHIVE_OK)
            fail();
    }

    void add(const QString &path, const QByteArray &bytes, qint64 modified)
    {
        std::unique_ptr<archive_entry, decltype(&archive_entry_free)> entry(archive_entry_new(), &archive_entry_free);
        const bool folder = path.endsWith(QLatin1Char('/'));
        archive_entry_set_pathname_utf8(entry.get(), path.toUtf8().constData());
        archive_entry_set_filetype(entry.get(), folder ? AE_IFDIR : AE_IFREG);
        archive_entry_set_perm(entry.get(), folder ? 0755 : 0644);
        archive_entry_set_size(entry.get(), bytes.size());
        archive_entry_set_mtime(entry.get(), time_t(modified), 0);
        if (archive_write_header(m_archive.get(), entry.get()) != ARCHIVE_OK)
            fail();
        if (!bytes.isEmpty() && archive_write_data(m_archive.get(), bytes.constData(), size_t(bytes.size())) != la_ssize_t(bytes.size()))
            fail();
    }
    void close()
    {
        if (archive_write_close(m_archive.get()) != ARCHIVE_OK)
            fail();
    }

private:
    [[noreturn]] void fail()
    {
        throw AppError(QStringLiteral("Не удалось упаковать занятие: %1").arg(QString::fromUtf8(archive_error_string(m_archive.get()))));
    }
    static la_ssize_t append(archive *, void *out, const void *data, size_t size)
    {
        static_cast<QByteArray *>(out)->append(static_cast<const char *>(data), qsizetype(size));
        return la_ssize_t(size);
    }

    std::unique_ptr<archive, decltype(&archive_write_free)> m_archive;
};

} // namespace

QString archivedNameProblem(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("пустое имя.");
    for (qsizetype i = 0; i < name.size();) {
        const qsizetype length = name.at(i).isHighSurrogate() && i + 1 < name.size() ? 2 : 1;
        const QStringView character = QStringView(name).sliced(i, length);
        const char32_t c = character.toUcs4().value(0);
        if (c < 32)
            return QStringLiteral("в имени управляющий знак.");
        if (QStringLiteral("\\/:*?\"<>|").contains(character))
            return QStringLiteral("в имени знак «%1», которого Windows не допускает.").arg(character);
        if (codepage::windows1251Byte(c) < 0)
            return QStringLiteral("знака «%1» нет в кодировке Windows-1251.").arg(character);
        i += length;
    }
    if (name.endsWith(QLatin1Char(' ')) || name.endsWith(QLatin1Char('.')) || name.startsWith(QLatin1Char(' ')))
        return QStringLiteral("имя начинается или кончается пробелом или кончается точкой.");
    if (isReservedOnWindows(name))
        return QStringLiteral("это имя устройства в Windows.");
    if (name.toUtf8().size() > NAME_MAX)
        return QStringLiteral("слишком длинное имя.");
    return {};
}

QByteArray exportLesson(const QString &baseDir, const QString &menuLine, const ArchiveProgress &progress, QStringList *leftOut)
{
    const QString folder = files::findFolder(lesson::lessonFolder(baseDir, menuLine));
    if (folder.isEmpty())
        throw AppError(QStringLiteral("Папки занятия «%1» нет.").arg(shown(menuLine)));
    const bool ownFolder = !menuLine.contains(QLatin1Char('/')) && !menuLine.contains(QLatin1Char('\\'));
    const QString lessonName = ownFolder ? menuLine : files::readablePath(QFileInfo(folder).fileName());
    const QString nameProblem = archivedNameProblem(lessonName);
    if (!nameProblem.isEmpty())
        throw AppError(QStringLiteral("Название занятия «%1» нельзя записать в архив: %2").arg(shown(lessonName), nameProblem));

    const files::RegularFiles dir(folder);
    struct Packed
    {
        QString onDisk, name;
        qint64 size, modified;
    };
    QList<Packed> packed;
    QHash<QString, QString> seen;
    qint64 total = 0;
    for (const files::RegularFiles::Entry &e : dir.entries()) {
        const QString name = files::readablePath(e.name);
        const bool usable = e.kind == files::RegularFiles::Kind::File && archivedNameProblem(name).isEmpty()
                            && !seen.contains(name.toCaseFolded());
        if (!usable) {
            if (leftOut)
                leftOut->append(name);
            continue;
        }
        if (e.size > maxFileBytes)
            throw AppError(QStringLiteral("Файл «%1» занятия больше %2 МБ: такой архив не распаковать.").arg(shown(name), megabytes(maxFileBytes)));
        seen.insert(name.toCaseFolded(), name);
        packed.append({e.name, name, e.size, e.modified});
        total += e.size;
    }
    if (packed.size() + 2 > maxEntries)
        throw AppError(QStringLiteral("В папке занятия больше %1 файлов: такой архив не распаковать.").arg(maxEntries - 2));
    if (total > maxTotalBytes)
        throw AppError(QStringLiteral("Файлы занятия больше %1 МБ: такой архив не распаковать.").arg(megabytes(maxTotalBytes)));
    std::sort(packed.begin(), packed.end(), [](const Packed &a, const Packed &b) { return packedBefore(a.name, b.name); });

    QJsonObject manifest;
    manifest.insert(QLatin1String("format"), QLatin1String("velgo-lesson"));
    manifest.insert(QLatin1String("menu"), lessonName);
    manifest.insert(QLatin1String("tasks"), lesson::countTasks(folder));
    manifest.insert(QLatin1String("program"), QLatin1String(VELGO_VERSION));

    QByteArray zip;
    const Utf8Locale locale;
    Writer writer(zip);
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    writer.add(QLatin1String(manifestName), QJsonDocument(manifest).toJson(), now);
    writer.add(lessonName + QLatin1Char('/'), {}, now);
    qint64 done = 0;
    for (const Packed &p : std::as_const(packed)) {
        const std::optional<QByteArray> bytes = dir.read(p.onDisk, maxFileBytes);
        if (!bytes) {
            if (leftOut)
                leftOut->append(p.name);
            continue;
        }
        writer.add(lessonName + QLatin1Char('/') + p.name, *bytes, p.modified);
        done += p.size;
        if (progress && !progress(done, std::max(done, total)))
            throw Cancelled();
    }
    writer.close();
    return zip;
}

QByteArray readArchiveFile(const QString &path)
{
    const QString shownPath = files::readablePath(path);
    const QString tooLarge = QStringLiteral("Архив «%1» больше %2 МБ: занятие столько не занимает.")
                                 .arg(files::readablePath(QFileInfo(path).fileName()), megabytes(maxArchiveBytes));
    // Asked before opening: opening a FIFO would wait for a writer.
    const QFileInfo info(path);
    if (!info.exists())
        throw AppError(QStringLiteral("Файла «%1» нет.").arg(shownPath));
    if (!info.isFile())
        throw AppError(QStringLiteral("«%1» — не файл.").arg(shownPath));
    if (info.size() > maxArchiveBytes)
        throw AppError(tooLarge);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("Не удалось открыть файл «%1»: %2").arg(shownPath, file.errorString()));
    QByteArray bytes = file.read(maxArchiveBytes + 1);
    if (bytes.size() > maxArchiveBytes)
        throw AppError(tooLarge);
    return bytes;
}

LessonArchive readLessonArchive(QByteArrayView zip, const QString &archiveName, const ArchiveProgress &progress)
{
    QList<ArchivedFile> files;
    MemorySink sink(files);
    LessonArchive lesson = readArchive(zip, archiveName, sink, progress);
    lesson.files = std::move(files);
    return lesson;
}

LessonArchive unpackLessonArchive(QByteArrayView zip, const QString &archiveName, files::ScratchFolder &folder,
                                  const ArchiveProgress &progress)
{
    QList<ArchivedFile> files;
    FolderSink sink(folder, files);
    LessonArchive lesson = readArchive(zip, archiveName, sink, progress);
    sink.done();
    lesson.files = files;
    return lesson;
}

} // namespace edit
