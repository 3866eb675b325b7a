// Lessons shared as one ZIP archive, on real files: a lesson packed and unpacked again keeps every
// byte; archives made by hand on other systems are read with their names right; every hostile
// archive is refused with its message and leaves the base folder exactly as it was; and the
// lesson waiting in its hidden folder is added, renamed or thrown away without following a link.
#include "teacher/editor/lessonarchive.h"
#include "teacher/editor/lessonimport.h"

#include "../basefixture.h"
#include "handzip.h"
#include "lessonbase/lesson.h"
#include "platform/codepage.h"
#include "platform/scratchfolder.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace edit;
using handzip::Entry;

namespace {

// One string serves as folder name under sample/, as menu line and as expected top folder in the
// archive, so the tests can compare all three with it.
const QString sampleLesson = QStringLiteral("Фрукты и овощи");

// A file that cannot be opened gives the same empty array as an empty file, so a comparison says
// something only when the other side is known to hold bytes.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Everything under `dir` (hidden files too, links as links), with each file's size.
QStringList listing(const QString &dir)
{
    QStringList out;
    // Without FollowSymlinks the iterator lists a link but does not walk into it. The System flag
    // is needed for FIFOs and broken links, which would otherwise be missing from the list.
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        // The link question comes first because isDir() and size() answer for the link's target; a
        // link to a folder would otherwise be listed as "dir".
        const QString kind = info.isSymLink() ? QStringLiteral("link") : info.isDir() ? QStringLiteral("dir") : QString::number(info.size());
        // A line looks like "menu.txt|120" or "Урок|dir". The round trip test relies on the name
        // coming first when it drops lines by their beginning.
        out.append(QDir(dir).relativeFilePath(info.filePath()) + u'|' + kind);
    }
    // The iterator promises no order, so two listings can be compared only once they are sorted.
    out.sort();
    return out;
}

// `text` in a single-byte code page, found through its decoding table.
QByteArray encoded(const QString &text, QString (*decode)(QByteArrayView))
{
    // Builds the inverse of a decoder by trying all 256 bytes for each character and taking the
    // first that fits. A character with no byte in the code page adds nothing, so callers pass
    // only text the code page can hold.
    QByteArray out;
    for (QChar c : text) {
        for (int b = 0; b < 256; ++b) {
            const char ch = char(b);
            if (decode(QByteArrayView(&ch, 1)).at(0) == c) {
                out += ch;
                break;
            }
        }
    }
    return out;
}

// The same letter gets a different byte in each code page: "П" becomes 0x8F here and 0xCF in
// windows1251(). The rows on unmarked names depend on that difference.
QByteArray dos866(const QString &text)
{
    return encoded(text, codepage::fromDos866);
}

QByteArray windows1251(const QString &text)
{
    return encoded(text, codepage::fromWindows1251);
}

// Copies plain files of the top level only. A failing QVERIFY returns from this helper alone and
// marks the test failed; the calling test goes on.
void copyFolder(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    for (const QFileInfo &f : QDir(from).entryInfoList(QDir::Files))
        QVERIFY(QFile::copy(f.filePath(), QDir(to).filePath(f.fileName())));
}

// The archive as the teacher's program will save it; whole-file writes of the program's own are
// not there yet, so the test writes it plainly.
void saveArchive(const QString &path, const QByteArray &bytes)
{
    // The file closes when this function returns, which puts the buffered bytes on disk before the
    // caller reads the archive back.
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Turns a refusal into text that can be compared. Only AppError is caught, Cancelled included; any
// other exception passes through and fails the test.
QString messageOf(const std::function<void()> &step)
{
    try {
        step();
    } catch (const AppError &e) {
        return e.message();
    }
    // A step that went through gives this text, so a failed comparison shows plainly that nothing
    // was thrown.
    return QStringLiteral("(nothing refused)");
}

} // namespace

// Qt Test runs the private slots in order and pairs each "name_data" slot with "name", calling the
// latter once for every row. Rows share nothing, because init() rebuilds the folders before each
// of them.
class TestLessonArchive : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void exportedArchiveOpensAnywhere();
    void roundTripKeepsEveryByte();
    void exportLeavesOutWhatIsNoLessonFile();
    void archiveFileRefused_data();
    void archiveFileRefused();
    void handMadeArchivesRead_data();
    void handMadeArchivesRead();
    void hostileArchivesRefused_data();
    void hostileArchivesRefused();
    void fifoEntryBecomesPlainFile();
    void existingNameReportedBeforeAdding();
    void findingsShownBeforeAdding();
    void failedUnpackEmptiesTheGivenFolder();
    void cancelLeavesNothing();
    void scratchFolderRemovedWithoutFollowingLinks();
    void waitingLessonReplacedByLinkIsNotFollowed();

private:
    // Held by pointer so that init() can replace it: assigning a new folder destroys the old
    // QTemporaryDir, which deletes everything the previous row left behind.
    std::unique_ptr<QTemporaryDir> m_tmp;
    QString m_base;  // a base folder with the lesson "Урок"
    QString m_other; // a base folder with the sample's larger lesson
};

// Qt Test finds this slot by its name and calls it before every test function and every data row.
void TestLessonArchive::init()
{
    m_tmp = std::make_unique<QTemporaryDir>();
    m_base = m_tmp->filePath(QStringLiteral("base"));
    fixture::writeCleanBase(m_base);
    m_other = m_tmp->filePath(QStringLiteral("other"));
    // Works on a copy of the sample, so a test can do anything to the lesson without touching the
    // source tree.
    copyFolder(QStringLiteral(VELGO_SOURCE_DIR "/sample/") + sampleLesson, QDir(m_other).filePath(sampleLesson));
    // The copied folder alone is no base; the menu line makes the lesson known to code that goes
    // by menu.txt.
    fixture::writeLines(QDir(m_other).filePath(QStringLiteral("menu.txt")), {sampleLesson});
}

void TestLessonArchive::exportedArchiveOpensAnywhere()
{
    const QByteArray zip = exportLesson(m_other, sampleLesson);
    const QList<handzip::Seen> entries = handzip::entriesOf(zip);
    // 44 entries: the manifest, the lesson's folder, and three files for each of the 14 tasks.
    QCOMPARE(entries.size(), 2 + 14 * 3);
    QCOMPARE(entries.at(0).name, QByteArray(manifestName));
    // The folder has an entry of its own, ending in a slash, and it stands before the files inside
    // it.
    QCOMPARE(entries.at(1).name, (sampleLesson + u'/').toUtf8());
    QCOMPARE(entries.at(2).name, (sampleLesson + QStringLiteral("/1.txt")).toUtf8());
    for (const handzip::Seen &e : entries) {
        // A name in ASCII reads the same in every code page; every other one says it is UTF-8.
        const bool ascii = std::all_of(e.name.begin(), e.name.end(), [](char c) { return uchar(c) < 0x80; });
        // A ZIP keeps the flags twice, in the central directory and in the header before each
        // file. Unpackers differ in which one they read, so both must carry the mark.
        QVERIFY2(ascii || ((e.flags & handzip::utf8Flag) && (e.localFlags & handzip::utf8Flag)), e.name.constData());
        // Bytes that are not valid UTF-8 decode to replacement characters and encode to something
        // else, so only a valid name survives the way there and back.
        QVERIFY(QString::fromUtf8(e.name).toUtf8() == e.name);
        QVERIFY2(!(e.flags & handzip::encryptedFlag), e.name.constData());
        if (!e.name.endsWith('/'))
            QVERIFY2(e.method == 8, e.name.constData()); // deflate, which every unzipper knows
    }
    // Nothing after the end record: Windows looks for it at the very end.
    QCOMPARE(zip.mid(zip.size() - 22, 4), QByteArray("PK\x05\x06", 4));

    const LessonArchive back = readLessonArchive(zip, QStringLiteral("x.zip"));
    QVERIFY(back.manifest.has_value());
    QCOMPARE(back.manifest->menuEntry, sampleLesson);
    QCOMPARE(back.manifest->tasks, 14);
    QCOMPARE(back.manifest->programVersion, QStringLiteral("1.0"));
}

// Follows one lesson the whole way: export, a file on disk, reading in memory, the hidden folder,
// commit, and at last the quiz's own loader.
void TestLessonArchive::roundTripKeepsEveryByte()
{
    const QString source = QDir(m_other).filePath(sampleLesson);
    const QString saved = m_tmp->filePath(QStringLiteral("Фрукты.zip"));
    saveArchive(saved, exportLesson(m_other, sampleLesson));
    const QByteArray zip = readArchiveFile(saved);

    // In memory: the same files, byte for byte.
    const LessonArchive inMemory = readLessonArchive(zip, QStringLiteral("Фрукты.zip"));
    // The archive is called "Фрукты.zip", so the full name can only have come from inside it.
    QCOMPARE(inMemory.proposedName, sampleLesson);
    QCOMPARE(inMemory.files.size(), 42);
    for (const ArchivedFile &f : inMemory.files)
        QVERIFY2(f.bytes == fileBytes(QDir(source).filePath(f.name)), qPrintable(f.name));

    // Into another base folder, waiting hidden until it is added.
    const QStringList before = listing(m_base);
    const QByteArray menuBefore = fileBytes(lesson::menuPath(m_base));
    // The constructor does the whole job of reading, unpacking and checking. It leaves the lesson
    // in a hidden folder and the menu untouched until commit() is called.
    LessonImport import(m_base, zip, QStringLiteral("Фрукты.zip"));
    QVERIFY(import.pending());
    QVERIFY(QFileInfo(import.scratchPath()).fileName().startsWith(u'.'));
    QCOMPARE(QFileInfo(import.scratchPath()).path(), m_base);
    QCOMPARE(fileBytes(lesson::menuPath(m_base)), menuBefore);
    QCOMPARE(import.report().tasks.size(), 14);
    // Milder findings are allowed here, only errors are not. Each finding must carry the lesson's
    // name, not that of the hidden folder in which the files were checked.
    for (const check::Finding &f : import.report().findings) {
        QVERIFY2(f.severity != check::Severity::Error, qPrintable(f.text()));
        QCOMPARE(f.lesson, sampleLesson);
    }
    QCOMPARE(import.freeName(), sampleLesson);
    // commit() returns the lesson's place in the menu, counted from 0: "Урок" holds 0, so the
    // added lesson gets 1.
    QCOMPARE(import.commit(sampleLesson), 1);
    QVERIFY(!import.pending());
    QCOMPARE(lesson::readMenu(m_base), (QStringList{QStringLiteral("Урок"), sampleLesson}));

    const QString target = QDir(m_base).filePath(sampleLesson);
    // Hidden files are listed on the target side only, so any helper file the import left in the
    // lesson would show up as a difference.
    QCOMPARE(QDir(target).entryList(QDir::Files | QDir::Hidden, QDir::Name), QDir(source).entryList(QDir::Files, QDir::Name));
    for (const QString &name : QDir(source).entryList(QDir::Files))
        QVERIFY2(fileBytes(QDir(target).filePath(name)) == fileBytes(QDir(source).filePath(name)), qPrintable(name));
    // The only change to the base folder: the lesson and its menu line; no hidden folder left.
    QStringList after = listing(m_base);
    // The beginning of the line matches the folder itself ("Фрукты и овощи|dir") as well as every
    // file in it ("Фрукты и овощи/1.txt|...").
    after.removeIf([](const QString &line) { return line.startsWith(sampleLesson); });
    after.removeIf([](const QString &line) { return line.startsWith(QLatin1String("menu.txt|")); });
    QStringList expected = before;
    // The menu has grown by one line, and its size is part of the listing, so its entry is taken
    // out of both lists before they are compared.
    expected.removeIf([](const QString &line) { return line.startsWith(QLatin1String("menu.txt|")); });
    QCOMPARE(after, expected);
    // The quiz reads it as the lesson it was.
    lesson::TaskTable table, original;
    QCOMPARE(lesson::loadTasks(target, table), 14);
    lesson::loadTasks(source, original);
    QCOMPARE(table, original);
    // Readable by whoever may read the base folder, like the lessons the editor makes.
    struct stat folderStat, fileStat, baseStat;
    QCOMPARE(::stat(QFile::encodeName(m_base).constData(), &baseStat), 0);
    QCOMPARE(::stat(QFile::encodeName(target).constData(), &folderStat), 0);
    QCOMPARE(::stat(QFile::encodeName(target + QStringLiteral("/1.wav")).constData(), &fileStat), 0);
    // Only the bits of group and others are compared. A scratch folder starts closed to both, so
    // the added lesson must have been opened up: a base of 0755 asks for r-x here.
    QCOMPARE(folderStat.st_mode & (S_IRGRP | S_IXGRP | S_IROTH | S_IXOTH), baseStat.st_mode & (S_IRGRP | S_IXGRP | S_IROTH | S_IXOTH));
    // For a file the execute bits stay out of the comparison: under a base of 0755 the file must
    // give r-- to group and others.
    QCOMPARE(fileStat.st_mode & (S_IRGRP | S_IROTH), baseStat.st_mode & (S_IRGRP | S_IROTH));
}

// Puts six kinds of things into a lesson that the export must leave out, and expects each to be
// reported by name.
void TestLessonArchive::exportLeavesOutWhatIsNoLessonFile()
{
    const QString lessonDir = QDir(m_base).filePath(QStringLiteral("Урок"));
    const QString secret = m_tmp->filePath(QStringLiteral("secret.txt"));
    fixture::writeBytes(secret, "the teacher's own notes");
    // This link looks like an ordinary task text by its name. Following it would put a file from
    // outside the lesson into the shared archive.
    QCOMPARE(::symlink(QFile::encodeName(secret).constData(), QFile::encodeName(lessonDir + QStringLiteral("/notes.txt")).constData()), 0);
    QCOMPARE(::symlink(QFile::encodeName(m_tmp->path()).constData(), QFile::encodeName(lessonDir + QStringLiteral("/up")).constData()), 0);
    // A FIFO has no writer here, so an export that simply opened it for reading would hang.
    QCOMPARE(::mkfifo(QFile::encodeName(lessonDir + QStringLiteral("/pipe")).constData(), 0644), 0);
    fixture::writeBytes(lessonDir + QStringLiteral("/old/1.txt"), "old");
    fixture::writeBytes(lessonDir + QStringLiteral("/Ω.txt"), "a name the quiz cannot open");
    // On a case-sensitive disk both files exist side by side. One of them must give way, since the
    // quiz takes the two names for one.
    fixture::writeBytes(lessonDir + QStringLiteral("/1.TXT"), "the same name as 1.txt for the quiz");

    QStringList leftOut;
    const QByteArray zip = exportLesson(m_base, QStringLiteral("Урок"), {}, &leftOut);
    // The order in which names are reported is not part of what is tested. The folder "old"
    // appears once, without the file inside it.
    leftOut.sort();
    QCOMPARE(leftOut, (QStringList{QStringLiteral("1.txt"), QStringLiteral("notes.txt"), QStringLiteral("old"), QStringLiteral("pipe"),
                                   QStringLiteral("up"), QStringLiteral("Ω.txt")}));
    QVERIFY(!zip.contains("the teacher's own notes"));
    const LessonArchive back = readLessonArchive(zip, QStringLiteral("Урок.zip"));
    QStringList names;
    for (const ArchivedFile &f : back.files)
        names.append(f.name);
    // "1.TXT" goes in and "1.txt" stays out, so the count is the same as before anything was
    // planted.
    QCOMPARE(names.size(), 30);
    QVERIFY(names.contains(QStringLiteral("1.TXT")));
    QVERIFY(!names.contains(QStringLiteral("1.txt")));
}

void TestLessonArchive::archiveFileRefused_data()
{
    QTest::addColumn<QString>("name");
    // A pattern: the test puts the full path in place of %1. The last row has no %1, because that
    // message shows the bare file name.
    QTest::addColumn<QString>("message");
    QTest::newRow("missing") << QStringLiteral("нет.zip") << QStringLiteral("Файла «%1» нет.");
    QTest::newRow("a folder") << QStringLiteral("папка.zip") << QStringLiteral("«%1» — не файл.");
    // Opening a FIFO for reading waits until somebody writes to it, so the kind of file has to be
    // known before any open that can block.
    QTest::newRow("a FIFO, which would hold the open up") << QStringLiteral("труба.zip") << QStringLiteral("«%1» — не файл.");
    QTest::newRow("larger than an archive of a lesson can be") << QStringLiteral("большой.zip")
                                                               << QStringLiteral("Архив «большой.zip» больше 216 МБ: занятие столько не занимает.");
}

void TestLessonArchive::archiveFileRefused()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    const QString path = m_tmp->filePath(name);
    // Every row gets all these objects and picks one by name; "нет.zip" is the one nobody makes.
    QDir().mkdir(m_tmp->filePath(QStringLiteral("папка.zip")));
    QCOMPARE(::mkfifo(QFile::encodeName(m_tmp->filePath(QStringLiteral("труба.zip"))).constData(), 0644), 0);
    QFile large(m_tmp->filePath(QStringLiteral("большой.zip")));
    // One byte over the limit, so this also pins down where the limit lies. Growing an empty file
    // writes no data, which keeps the row quick.
    QVERIFY(large.open(QIODevice::WriteOnly) && large.resize(archivelimits::maxArchiveBytes + 1)); // sparse
    large.close();
    QCOMPARE(messageOf([&] { readArchiveFile(path); }), message.arg(path));
}

void TestLessonArchive::handMadeArchivesRead_data()
{
    QTest::addColumn<QByteArray>("zip");
    QTest::addColumn<QString>("archiveName");
    QTest::addColumn<QString>("proposed");
    QTest::addColumn<QStringList>("names");

    const QString birds = QStringLiteral("Птицы");
    // The test loads the finished lesson with the quiz's reader, so 1.txt must hold a real task;
    // the other files can hold a single "x".
    const QByteArray task = handzip::firstTask().data;
    // Clears every flag, the UTF-8 one included, so the reader has to work out the encoding from
    // the bytes of the names.
    auto bare = [](const QByteArray &name, const QByteArray &data = "x") {
        Entry e = handzip::file(name, data);
        e.flags = 0;
        return e;
    };

    // With no folder to take a name from, the archive's own name without ".zip" is proposed.
    QTest::newRow("files at the top, named by the archive")
        << handzip::zip({handzip::firstTask(), handzip::file("1.wav", "RIFF"), handzip::file("2.txt")}) << QStringLiteral("Птицы.zip") << birds
        << QStringList{QStringLiteral("1.txt"), QStringLiteral("1.wav"), QStringLiteral("2.txt")};
    // The folder's name wins over the archive's, and the folder's own entry does not count as a
    // file.
    QTest::newRow("one top folder, UTF-8 with the flag")
        << handzip::zip({handzip::file((birds + u'/').toUtf8(), {}), handzip::firstTask((birds + u'/').toUtf8()),
                         handzip::file((birds + QStringLiteral("/Щука.bmp")).toUtf8())})
        << QStringLiteral("архив.zip") << birds << QStringList{QStringLiteral("1.txt"), QStringLiteral("Щука.bmp")};
    // "П" is 0x8F in DOS 866, a byte that cannot begin a UTF-8 character, so these names cannot be
    // mistaken for UTF-8.
    QTest::newRow("Windows' compressed folder: DOS 866 without the flag")
        << handzip::zip({bare(dos866(birds + u'/'), {}), bare(dos866(birds + QStringLiteral("/1.txt")), task),
                         bare(dos866(birds + QStringLiteral("/Ёжик и щука.wav")))})
        << QStringLiteral("Птицы.zip") << birds << QStringList{QStringLiteral("1.txt"), QStringLiteral("Ёжик и щука.wav")};
    QTest::newRow("DOS 866 names at the top")
        << handzip::zip({bare("1.txt", task), bare(dos866(QStringLiteral("Журавль.bmp")))}) << QStringLiteral("Журавли.zip")
        << QStringLiteral("Журавли") << QStringList{QStringLiteral("1.txt"), QStringLiteral("Журавль.bmp")};
    // "Птицы" begins with 0xCF 0xF2, which is not valid UTF-8 and would read as "╧Є" in DOS 866.
    // The right code page has to be chosen by what the bytes would spell.
    QTest::newRow("Windows-1251 without the flag")
        << handzip::zip({bare(windows1251(birds + QStringLiteral("/1.txt")), task), bare(windows1251(birds + QStringLiteral("/Щука.wav")))})
        << QStringLiteral("a.zip") << birds << QStringList{QStringLiteral("1.txt"), QStringLiteral("Щука.wav")};
    // "П" is 0xD0 0x9F here. A reader that went by the flag alone would turn it into two wrong
    // characters of a single-byte code page.
    QTest::newRow("UTF-8 without the flag")
        << handzip::zip({bare((birds + QStringLiteral("/1.txt")).toUtf8(), task), bare((birds + QStringLiteral("/Щука.wav")).toUtf8())})
        << QStringLiteral("a.zip") << birds << QStringList{QStringLiteral("1.txt"), QStringLiteral("Щука.wav")};
    // A Mac keeps accents apart from their letters and adds its own notes in "__MACOSX".
    QTest::newRow("a Mac's archive")
        << handzip::zip({handzip::firstTask((birds + u'/').toUtf8()),
                         handzip::file((birds + QStringLiteral("/Йод.txt")).normalized(QString::NormalizationForm_D).toUtf8()),
                         handzip::file("__MACOSX/" + (birds + QStringLiteral("/._1.txt")).toUtf8())})
        << QStringLiteral("a.zip") << birds << QStringList{QStringLiteral("1.txt"), QStringLiteral("Йод.txt")};
    // Here the backslash separates folder from file, as "/" does elsewhere; taken as part of the
    // name, it would leave no 1.txt at all.
    QTest::newRow("backslashes of an old Windows archiver")
        << handzip::zip({bare(dos866(birds + QStringLiteral("\\1.txt")), task), bare(dos866(birds + QStringLiteral("\\2.txt")))})
        << QStringLiteral("a.zip") << birds << QStringList{QStringLiteral("1.txt"), QStringLiteral("2.txt")};
    // Three names compete: the manifest's, the folder "Birds" and the archive "a". The manifest
    // wins, and it is not counted among the lesson's files.
    QTest::newRow("a manifest names the menu entry")
        << handzip::zip({handzip::file(manifestName, R"({"format": "velgo-lesson", "menu": "Птицы и звери", "tasks": 1, "program": "1.0"})"),
                         handzip::firstTask("Birds/")})
        << QStringLiteral("a.zip") << QStringLiteral("Птицы и звери") << QStringList{QStringLiteral("1.txt")};
    // A file with the manifest's name that is not valid JSON is passed over without a refusal, and
    // the name again comes from the archive.
    QTest::newRow("a manifest of someone else's is no lesson file")
        << handzip::zip({handzip::file(manifestName, "not json"), handzip::firstTask()}) << QStringLiteral("Совы.zip") << QStringLiteral("Совы")
        << QStringList{QStringLiteral("1.txt")};
}

// Reads each archive twice, once into memory and once through an import, and checks that both ways
// end in the same files.
void TestLessonArchive::handMadeArchivesRead()
{
    QFETCH(QByteArray, zip);
    QFETCH(QString, archiveName);
    QFETCH(QString, proposed);
    QFETCH(QStringList, names);

    const LessonArchive lesson = readLessonArchive(zip, archiveName);
    QCOMPARE(lesson.proposedName, proposed);
    QStringList read;
    for (const ArchivedFile &f : lesson.files) {
        read.append(f.name);
        // The size given for a file must equal the number of bytes actually unpacked.
        QCOMPARE(f.size, f.bytes.size());
    }
    // The comparison covers order as well as names, so the rows list the files in the order the
    // reader gives them.
    QCOMPARE(read, names);

    LessonImport import(m_base, zip, archiveName);
    // The base holds only "Урок", so the free name is the proposed one. The next line looks under
    // that name and would miss a lesson renamed on the way.
    QCOMPARE(import.commit(import.freeName()), 1);
    const QString folder = QDir(m_base).filePath(proposed);
    for (const ArchivedFile &f : lesson.files)
        QCOMPARE(fileBytes(QDir(folder).filePath(f.name)), f.bytes);
    lesson::TaskTable table;
    // Goes from the menu line to the folder, as the quiz would, which shows that the name in the
    // menu and the name on disk belong together.
    QVERIFY(lesson::loadTasks(lesson::lessonFolder(m_base, lesson::readMenu(m_base).at(1)), table) >= 1);
}

void TestLessonArchive::hostileArchivesRefused_data()
{
    QTest::addColumn<QByteArray>("zip");
    // A fragment of the expected message, long enough to tell one reason from another. Without it,
    // an archive refused for a wrong reason would pass.
    QTest::addColumn<QString>("message");

    const QString outside = QStringLiteral("за пределы папки занятия");
    // Puts a sound first task beside the entry in question, so a missing 1.txt cannot be the cause
    // of the refusal.
    auto withTask = [](Entry e) { return handzip::zip({handzip::firstTask(), e}); };
    // The upper bits of a Unix mode tell the kind of file (link, device, socket), which neither
    // the name nor the data gives away.
    auto madeOnUnix = [](const QByteArray &name, quint32 mode, const QByteArray &data = {}) {
        Entry e = handzip::file(name, data);
        e.unixMode = mode;
        return e;
    };
    Entry dosBackslash = handzip::file("..\\..\\x.txt");
    dosBackslash.flags = 0;

    QTest::newRow("../x") << withTask(handzip::file("../x.txt")) << outside;
    // One folder in and two up ends one level above the lesson, so looking at the beginning of the
    // name is not enough.
    QTest::newRow("deeper ..") << withTask(handzip::file("Урок/../../x.txt")) << outside;
    QTest::newRow("/etc/x") << withTask(handzip::file("/etc/x")) << outside;
    QTest::newRow("drive letter") << withTask(handzip::file("C:\\Windows\\x.txt")) << outside;
    // "C:x.txt" has no slash at all, yet Windows takes it as a file in the current folder of drive
    // C.
    QTest::newRow("drive letter, relative") << withTask(handzip::file("C:x.txt")) << outside;
    QTest::newRow("backslashes, made on DOS") << withTask(dosBackslash) << outside;
    // On Unix a backslash is an ordinary character in a name, but the same name would climb out of
    // the folder on Windows, so it is refused whatever system made the archive.
    QTest::newRow("backslashes, made on Unix") << withTask(madeOnUnix("a\\..\\..\\x.txt", S_IFREG | 0644)) << outside;
    // This path would stay inside the folder. It is refused all the same: a part made only of dots
    // is not accepted as a name.
    QTest::newRow("a name of a dot") << withTask(handzip::file("./1.wav")) << outside;

    QTest::newRow("symbolic link, as libarchive writes it")
        << handzip::libarchiveZip({{QStringLiteral("1.txt"), AE_IFREG, "x"}, {QStringLiteral("2.txt"), AE_IFLNK, "/etc/passwd"}})
        << QStringLiteral("есть ссылка «2.txt»");
    // In a ZIP the target of a link is stored as the entry's data. The name ends in ".wav", so
    // only the mode shows what it is.
    QTest::newRow("symbolic link by hand") << withTask(madeOnUnix("2.wav", S_IFLNK | 0777, "../../.bashrc")) << QStringLiteral("есть ссылка");
    QTest::newRow("character device") << withTask(madeOnUnix("2.wav", S_IFCHR | 0644)) << QStringLiteral("особый файл «2.wav»");
    QTest::newRow("block device") << withTask(madeOnUnix("sda", S_IFBLK | 0644)) << QStringLiteral("особый файл");
    QTest::newRow("socket") << withTask(madeOnUnix("sock", S_IFSOCK | 0644)) << QStringLiteral("особый файл");

    {
        QList<handzip::Written> many{{QStringLiteral("1.txt"), AE_IFREG, "x"}};
        for (int i = 0; i < 10000; ++i)
            many.append({QStringLiteral("f%1").arg(i), AE_IFREG, "x"});
        QTest::newRow("10 000 tiny entries") << handzip::libarchiveZip(many) << QStringLiteral("больше 500 файлов");
        // The end record's count is only a claim. With 601 entries and a claim of 2, the limit of
        // 500 holds only if the records themselves are counted.
        QList<Entry> hidden{handzip::firstTask()};
        for (int i = 0; i < 600; ++i)
            hidden.append(handzip::file(QByteArray::number(i)));
        QTest::newRow("600 entries, the end record says 2") << handzip::zip(hidden, 2) << QStringLiteral("больше 500 файлов");
        // Here the central directory is refused as a whole, with a message of its own, instead of
        // one about the number of files.
        QList<Entry> huge{handzip::firstTask()};
        for (int i = 0; i < 30000; ++i)
            huge.append(handzip::file(QByteArray::number(i), {}));
        QTest::newRow("a central directory of 30 000 records, the end record says 2")
            << handzip::zip(huge, 2) << QStringLiteral("Оглавление архива");
    }
    {
        quint32 crc = 0;
        Entry bomb;
        bomb.name = "2.wav";
        bomb.deflated = handzip::deflatedZeros(1024, &crc);
        bomb.crc = crc;
        // Matches the 1024 MB of zeros packed above, so in this row the stated size is true and is
        // enough for a refusal.
        bomb.size = qint64(1) << 30;
        QTest::newRow("1 GB of zeros, told") << withTask(bomb) << QStringLiteral("больше 50 МБ");
        // The row above already holds its finished bytes, so the entry can be changed and used
        // again. The stated size now passes, and only counting during unpacking can stop it.
        bomb.size = 1000;
        QTest::newRow("1 GB of zeros, said to be 1000 bytes") << withTask(bomb) << QStringLiteral("распаковывается больше чем в 50 МБ");
        QList<Entry> five{handzip::firstTask()};
        Entry part;
        part.deflated = handzip::deflatedZeros(45, &crc);
        part.crc = crc;
        part.size = 1000;
        // Makes 2.wav to 6.wav. Each stays under 50 MB, but together they come to 225 MB, over the
        // limit of 200 MB for the whole archive.
        for (int i = 2; i <= 6; ++i) {
            part.name = QByteArray::number(i) + ".wav";
            five.append(part);
        }
        // libarchive itself checks each entry's size at its end.
        QTest::newRow("5 x 45 MB of zeros, said to be 1000 bytes each") << handzip::zip(five) << QStringLiteral("файл «2.wav» не читается");
        // Now the true size is told, so no single entry is at fault: four parts make 180 MB and
        // the fifth passes 200. The first task has no deflated data of its own and keeps its size.
        for (Entry &e : five)
            e.size = e.deflated.isEmpty() ? e.size : qint64(45) << 20;
        QTest::newRow("5 x 45 MB of zeros, told") << handzip::zip(five) << QStringLiteral("распаковывается больше чем в 200 МБ");
    }
    Entry encrypted = handzip::file("2.txt");
    encrypted.flags |= handzip::encryptedFlag;
    QTest::newRow("encrypted") << withTask(encrypted) << QStringLiteral("«2.txt» в архиве «чужой.zip» зашифрован");

    QTest::newRow("Greek letter") << withTask(handzip::file("Ω.wav")) << QStringLiteral("знака «Ω» нет в кодировке Windows-1251");
    // This character takes two QChar units, so it also tries a check that goes through the name
    // unit by unit.
    QTest::newRow("emoji") << withTask(handzip::file("\xF0\x9F\x98\x80.bmp")) << QStringLiteral("нет в кодировке Windows-1251");
    // The top folder may become the lesson's name, so it has to meet the same rule as the file
    // names.
    QTest::newRow("in the top folder's name") << handzip::zip({handzip::firstTask("Ωμέγα/")}) << QStringLiteral("папка «Ωμέγα»");
    // The bytes are a proper DOS 866 name, so decoding succeeds; the refusal comes afterwards,
    // because "░" has no place in Windows-1251.
    QTest::newRow("box drawing of DOS 866") << withTask([] {
        Entry e = handzip::file("\xA0\xA1\xA2\xB0.txt"); // "абв░" in DOS 866
        e.flags = 0;
        return e;
    }()) << QStringLiteral("нет в кодировке Windows-1251");
    QTest::newRow("a character Windows forbids") << withTask(handzip::file("2?.txt")) << QStringLiteral("Windows не допускает");
    // Windows reserves such names with an extension too, so "CON.txt" is as impossible there as
    // "CON".
    QTest::newRow("a device name of Windows") << withTask(handzip::file("CON.txt")) << QStringLiteral("имя устройства");
    QTest::newRow("a control character") << withTask(handzip::file("2\x01.txt")) << QStringLiteral("управляющий знак");

    QTest::newRow("names differing in case") << withTask(handzip::file("1.TXT")) << QStringLiteral("есть и «1.txt», и «1.TXT»");
    // Lower-casing only the ASCII letters would miss this pair: "Ё" and "ё" must also count as the
    // same letter.
    QTest::newRow("Cyrillic names differing in case")
        << handzip::zip({handzip::firstTask(), handzip::file("Ёж.wav"), handzip::file("ёЖ.WAV")}) << QStringLiteral("не различает имена по регистру");
    QTest::newRow("the same name twice") << withTask(handzip::file("1.txt")) << QStringLiteral("«1.txt» есть дважды");

    QTest::newRow("a folder inside the lesson") << handzip::zip({handzip::firstTask("Урок/"), handzip::file("Урок/old/2.txt")})
                                                << QStringLiteral("вложенная папка «Урок/old»");
    // With 1.txt at the top, "old" cannot be the lesson's own folder and so counts as one nested
    // inside it.
    QTest::newRow("files at the top and a folder") << withTask(handzip::file("old/2.txt")) << QStringLiteral("вложенная папка «old»");
    QTest::newRow("two top folders") << handzip::zip({handzip::firstTask("A/"), handzip::firstTask("B/")}) << QStringLiteral("вложенная папка");
    // No file lies in "A/sub/"; the folder's entry alone is enough for a refusal.
    QTest::newRow("an empty folder inside") << handzip::zip({handzip::firstTask("A/"), handzip::file("A/sub/", {})}) << QStringLiteral("вложенная папка «A/sub»");

    QTest::newRow("no 1.txt") << handzip::zip({handzip::file("2.txt"), handzip::file("readme.doc")}) << QStringLiteral("нет файла 1.txt");
    // A ZIP without entries gets the same message as a file that is no ZIP at all.
    QTest::newRow("an empty archive") << handzip::zip({}) << QStringLiteral("не архив ZIP");
    QTest::newRow("not an archive") << QByteArray(5000, 'z') << QStringLiteral("не архив ZIP");
    QTest::newRow("empty file") << QByteArray() << QStringLiteral("не архив ZIP");
    {
        const QByteArray whole = handzip::zip({handzip::firstTask(), handzip::file("2.wav", QByteArray(4000, 'a'))});
        // The central directory and the end record stand at the end of a ZIP, so half of the file
        // has lost the part by which it is recognised.
        QTest::newRow("cut short") << whole.left(whole.size() / 2) << QStringLiteral("не архив ZIP");
        QByteArray broken = whole;
        // XOR with a value other than zero changes the byte whatever it was, so the row does not
        // depend on the data lying there.
        broken[100] = char(broken[100] ^ 0x55); // inside the second file's bytes: its CRC fails
        QTest::newRow("a file's bytes changed") << broken << QStringLiteral("файл «2.wav» не читается");
    }
}

void TestLessonArchive::hostileArchivesRefused()
{
    QFETCH(QByteArray, zip);
    QFETCH(QString, message);
    const QString archiveName = QStringLiteral("чужой.zip");

    // Taken before the import and compared after it; hidden files are in the list, so a forgotten
    // scratch folder would be seen.
    const QStringList before = listing(m_base);
    QElapsedTimer timer;
    timer.start();
    // When a constructor throws, the object's own destructor does not run. The clean-up must come
    // from members already built or from the constructor itself.
    const QString refused = messageOf([&] { LessonImport import(m_base, zip, archiveName); });
    QVERIFY2(refused.contains(message), qPrintable(refused));
    QVERIFY2(refused.contains(archiveName), qPrintable(refused));
    // Nothing written anywhere: no hidden folder left, not a byte of the archive.
    QCOMPARE(listing(m_base), before);
    // Reading in memory must refuse with exactly the same words, so the rules hold whether or not
    // a folder is involved.
    QCOMPARE(messageOf([&] { readLessonArchive(zip, archiveName); }), refused);
    // The time is only printed for whoever reads the log; no limit is set on it.
    qInfo("refused in %lld ms", timer.elapsed());
}

// Info-ZIP notes a file it read from a pipe as a FIFO; libarchive reads such an entry as the
// plain file it holds, and a plain file is what is made of it, never a FIFO.
void TestLessonArchive::fifoEntryBecomesPlainFile()
{
    Entry fifo = handzip::file("2.txt", "from a pipe");
    // The type bits claim a FIFO although the entry carries data like any other file.
    fifo.unixMode = S_IFIFO | 0644;
    LessonImport import(m_base, handzip::zip({handzip::firstTask(), fifo}), QStringLiteral("Трубы.zip"));
    import.commit(import.proposedName());
    const QString path = QDir(m_base).filePath(QStringLiteral("Трубы/2.txt"));
    struct stat st;
    // lstat looks at the entry itself. stat would follow a link and could report a plain file that
    // lies somewhere else.
    QCOMPARE(::lstat(QFile::encodeName(path).constData(), &st), 0);
    QVERIFY(S_ISREG(st.st_mode));
    QCOMPARE(fileBytes(path), QByteArray("from a pipe"));
}

// Goes through the names an import may not take, then adds the lesson under the first one that is
// free.
void TestLessonArchive::existingNameReportedBeforeAdding()
{
    const QByteArray zip = exportLesson(m_base, QStringLiteral("Урок"));
    const QByteArray menuBefore = fileBytes(lesson::menuPath(m_base));
    LessonImport import(m_base, zip, QStringLiteral("Урок.zip"));
    QCOMPARE(import.proposedName(), QStringLiteral("Урок"));
    QCOMPARE(import.nameProblem(QStringLiteral("Урок")), QStringLiteral("Занятие «Урок» уже есть."));
    // Linux would keep "урок" and "Урок" apart, but the lesson may move to a disk that does not,
    // so a difference in case alone is not enough.
    QVERIFY(!import.nameProblem(QStringLiteral("урок")).isEmpty());
    QCOMPARE(import.freeName(), QStringLiteral("Урок (2)"));

    // A refused commit leaves the import as it was, so the same object can be tried again with
    // another name, as happens further down.
    QCOMPARE(messageOf([&] { import.commit(QStringLiteral("Урок")); }), QStringLiteral("Занятие «Урок» уже есть."));
    // A folder of that name without a menu line is not gone over either.
    QDir(m_base).mkdir(QStringLiteral("Урок (2)"));
    QVERIFY(!import.nameProblem(QStringLiteral("Урок (2)")).isEmpty());
    // The search for a free name looks at folders as well as menu lines: "Урок" is in the menu,
    // "(2)" exists only on disk, so "(3)" is next.
    QCOMPARE(import.freeName(), QStringLiteral("Урок (3)"));
    QVERIFY(import.pending());
    QVERIFY(QFileInfo(import.scratchPath()).isDir());
    QCOMPARE(fileBytes(lesson::menuPath(m_base)), menuBefore);

    QCOMPARE(import.commit(import.freeName()), 1);
    QCOMPARE(lesson::readMenu(m_base).at(1), QStringLiteral("Урок (3)"));
    QCOMPARE(fileBytes(QDir(m_base).filePath(QStringLiteral("Урок (3)/7.wav"))), fileBytes(QDir(m_base).filePath(QStringLiteral("Урок/7.wav"))));
    // The folder that merely stood in the way must still be empty, with nothing of the lesson put
    // into it.
    QVERIFY(QDir(QDir(m_base).filePath(QStringLiteral("Урок (2)"))).isEmpty());
}

void TestLessonArchive::findingsShownBeforeAdding()
{
    // The text of task 2 is "сова" written as Windows-1251 bytes. No 2.wav comes with it, which is
    // the gap the report has to point out.
    const QByteArray zip = handzip::zip({handzip::firstTask("Совы/"), handzip::file("Совы/2.txt", "\xF1\xEE\xE2\xE0\r\n")});
    const QStringList before = listing(m_base);
    {
        LessonImport import(m_base, zip, QStringLiteral("совы.zip"));
        QCOMPARE(import.report().tasks.size(), 2);
        // The folder in the archive is "Совы" and the file "совы.zip"; the capital letter shows
        // that the folder's name was used.
        QCOMPARE(import.report().menuLine, QStringLiteral("Совы"));
        const QList<check::Finding> &findings = import.report().findings;
        // Looks for one particular finding and leaves room for others, so a new kind of check
        // would not break this test.
        QVERIFY(std::any_of(findings.begin(), findings.end(), [](const check::Finding &f) {
            return f.task == 2 && f.problem.contains(QLatin1String("2.wav")) && f.lesson == QStringLiteral("Совы");
        }));
        import.discard();
        QVERIFY(!import.pending());
        QCOMPARE(listing(m_base), before);
    }
    {
        // Left without a word, it is thrown away too.
        LessonImport import(m_base, zip, QStringLiteral("совы.zip"));
        // While the object lives, its hidden folder is part of the listing. This shows that the
        // comparison after the block can really detect a folder left behind.
        QVERIFY(listing(m_base) != before);
    }
    QCOMPARE(listing(m_base), before);
}

void TestLessonArchive::failedUnpackEmptiesTheGivenFolder()
{
    quint32 crc = 0;
    Entry bomb;
    bomb.name = "2.wav";
    // 60 MB of zeros against a stated size of 10 bytes, so the refusal comes only while the data
    // is being unpacked.
    bomb.deflated = handzip::deflatedZeros(60, &crc);
    bomb.crc = crc;
    bomb.size = 10;
    // The two good files stand before the bad one, so something may already be written when the
    // failure comes and has to be taken away again.
    const QByteArray zip = handzip::zip({handzip::firstTask(), handzip::file("1.wav", "RIFF"), bomb});
    // The test owns this folder, so a failed unpack may empty it but not remove it; the last check
    // needs it to be there.
    files::ScratchFolder folder(m_tmp->path(), QStringLiteral(".test-"));
    const QString message = messageOf([&] { unpackLessonArchive(zip, QStringLiteral("a.zip"), folder); });
    QVERIFY2(message.contains(QStringLiteral("«2.wav»")), qPrintable(message));
    // Without these flags isEmpty() could overlook hidden files and special ones, and a remainder
    // would pass unseen.
    QVERIFY(QDir(folder.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
}

void TestLessonArchive::cancelLeavesNothing()
{
    const QByteArray zip = exportLesson(m_other, sampleLesson);
    const QStringList before = listing(m_base);
    int calls = 0;
    qint64 lastTotal = 0;
    bool inOrder = true;
    // Returning false asks for a stop. The calls give true, true, false, so the work is broken off
    // at the third.
    const ArchiveProgress stopAtThird = [&](qint64 done, qint64 total) {
        inOrder = inOrder && done <= total;
        lastTotal = total;
        return ++calls < 3;
    };
    QCOMPARE(messageOf([&] { LessonImport import(m_base, zip, QStringLiteral("a.zip"), stopAtThird); }), Cancelled().message());
    // Exactly three calls: once told to stop, the import does not ask again.
    QCOMPARE(calls, 3);
    QVERIFY(inOrder);
    QVERIFY(lastTotal > 1000000);
    QCOMPARE(listing(m_base), before);

    // The callback holds the counter by reference, so it must go back to 0 before the export can
    // be stopped at its own third call.
    calls = 0;
    QCOMPARE(messageOf([&] { exportLesson(m_other, sampleLesson, stopAtThird); }), Cancelled().message());
    QCOMPARE(calls, 3);

    // Told every step, a whole import reaches its total.
    qint64 seen = 0, total = 0;
    LessonImport import(m_base, zip, QStringLiteral("a.zip"), [&](qint64 d, qint64 t) {
        seen = d;
        total = t;
        return true;
    });
    // After the last call, done must equal total. Both start at 0, so the line below is needed to
    // show that the callback ran at all.
    QCOMPARE(seen, total);
    QVERIFY(seen > 1000000);
}

void TestLessonArchive::scratchFolderRemovedWithoutFollowingLinks()
{
    const QString outside = m_tmp->filePath(QStringLiteral("outside"));
    fixture::writeBytes(outside + QStringLiteral("/keep.txt"), "keep");
    const QStringList outsideBefore = listing(outside);
    QString path;
    {
        files::ScratchFolder folder(m_base, QStringLiteral(".velgo-test-"));
        // Kept outside the block, because the folder object is gone when the path is looked at
        // again.
        path = folder.path();
        QVERIFY(QFileInfo(path).isDir());
        // Nobody but the owner may read a lesson that is still waiting, so both read bits must be
        // off from the start.
        QCOMPARE(QFileInfo(path).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFileDevice::Permissions());
        files::ScratchFolder::NewFile made = folder.createFile(QStringLiteral("1.txt"));
        made.write("abc", 3);
        made.finish();
        // Something planted inside: a link to a folder outside, one to a file, a folder of links.
        QCOMPARE(::symlink(QFile::encodeName(outside).constData(), QFile::encodeName(path + QStringLiteral("/dir")).constData()), 0);
        // Removing such a link must delete the link itself and leave "keep.txt" alone.
        QCOMPARE(::symlink(QFile::encodeName(outside + QStringLiteral("/keep.txt")).constData(),
                           QFile::encodeName(path + QStringLiteral("/file")).constData()),
                 0);
        QDir(path).mkdir(QStringLiteral("sub"));
        // This link lies one level deeper, so the removal has to treat links in subfolders with
        // the same care as those at the top.
        QCOMPARE(::symlink(QFile::encodeName(outside).constData(), QFile::encodeName(path + QStringLiteral("/sub/dir")).constData()), 0);
        // A file cannot be made over a link either.
        QVERIFY(!messageOf([&] { folder.createFile(QStringLiteral("file")); }).isEmpty());
    }
    QVERIFY(!QFileInfo::exists(path));
    // The destructor has run by now: the folder with its links is gone, and what they pointed to
    // must be unchanged.
    QCOMPARE(listing(outside), outsideBefore);
    QCOMPARE(fileBytes(outside + QStringLiteral("/keep.txt")), QByteArray("keep"));
}

// The path of the waiting folder can come to mean something else while the import is open. Neither
// commit() nor discard() may then act on what the path leads to.
void TestLessonArchive::waitingLessonReplacedByLinkIsNotFollowed()
{
    const QString outside = m_tmp->filePath(QStringLiteral("outside"));
    fixture::writeBytes(outside + QStringLiteral("/keep.txt"), "keep");
    const QByteArray zip = exportLesson(m_base, QStringLiteral("Урок"));
    LessonImport import(m_base, zip, QStringLiteral("Урок.zip"));
    // Another account of the classroom moves the waiting folder away and puts a link in its place.
    const QString waiting = import.scratchPath();
    const QString moved = m_tmp->filePath(QStringLiteral("moved"));
    // Renaming does not disturb a folder that is held open: the handle still leads to it under its
    // new name, while the old path is free for the link.
    QVERIFY(QDir().rename(waiting, moved));
    QCOMPARE(::symlink(QFile::encodeName(outside).constData(), QFile::encodeName(waiting).constData()), 0);

    QVERIFY(!messageOf([&] { import.commit(QStringLiteral("Новый")); }).isEmpty());
    // The refusal must come before anything shows in the base: no folder under the new name and,
    // as the next line checks, no menu line.
    QVERIFY(!QFileInfo::exists(QDir(m_base).filePath(QStringLiteral("Новый"))));
    QCOMPARE(lesson::readMenu(m_base), QStringList{QStringLiteral("Урок")});
    import.discard();
    QCOMPARE(fileBytes(outside + QStringLiteral("/keep.txt")), QByteArray("keep"));
    // The link was not made by the import, so discard() leaves it in its place instead of deleting
    // whatever bears the name.
    QVERIFY(QFileInfo(waiting).isSymLink());
    // What was written is gone from the moved folder too: the handle found it there.
    QVERIFY(QDir(moved).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
}

// The guiless main makes a QCoreApplication, so the tests run without a display. The .moc file is
// included below because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestLessonArchive)
#include "tst_lessonarchive.moc"
