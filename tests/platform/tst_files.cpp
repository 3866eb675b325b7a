// Finding files as lessons copied from Windows expect, and the error codes of failed opens.
#include "platform/files.h"
#include "platform/ioerror.h"
#include "platform/textfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Builds small trees in temporary folders and looks them up through the files functions, using
// names as a lesson's menu would spell them: other letter case, backslashes, names stored in a
// Windows code page. Names that QString cannot hold directly are created by system calls and
// compared as bytes through files::nativePath(). The current folder belongs to the whole process,
// so the tests that change it put it back at the end. The error tests check the messages that
// InOutError makes from errno values.
class TestFiles : public QObject
{
    Q_OBJECT

private slots:
    void findsWithoutRegardToCase();
    void folderIsNotAFile();
    void joinsLessonPaths_data();
    void joinsLessonPaths();
    void errorMessages_data();
    void errorMessages();
    void unreadableFileIsAccessDenied();
    void changesCurrentFolder();
    void findsNamesInWindowsCodePages_data();
    void findsNamesInWindowsCodePages();
    void showsAndListsSuchNames();
    void tooLongNamesNothing();
};

namespace {
// Leaves an empty file. A failed open is recorded, but returns only from this helper.
void touch(const QString &path)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
}
} // namespace

void TestFiles::findsWithoutRegardToCase()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("Урок1/Sub")));
    touch(dir.filePath(QStringLiteral("W.WAV")));
    touch(dir.filePath(QStringLiteral("Урок1/Sub/1.BMP")));

    // The result carries the spelling on the disk, not the one asked for, because the path must
    // open on a file system that tells letter case apart.
    QCOMPARE(files::findFile(dir.filePath("w.wav")), dir.filePath("W.WAV"));
    // Each part of the path is matched without regard to case, folders as well as the file, and
    // backslashes separate parts.
    QCOMPARE(files::findFile(dir.path() + QStringLiteral("\\урок1\\SUB\\1.bmp")),
             dir.filePath(QStringLiteral("Урок1/Sub/1.BMP")));
    QVERIFY(files::fileExists(dir.filePath("W.wav")));
    QVERIFY(!files::fileExists(dir.filePath("X.wav")));
    QVERIFY(!files::fileExists(QString()));

    // Relative to the current folder.
    const QString before = QDir::currentPath();
    QDir::setCurrent(dir.path());
    QVERIFY(files::fileExists(QStringLiteral("w.Wav")));
    QVERIFY(files::fileExists(QStringLiteral("УРОК1\\sub\\1.bmp")));
    QDir::setCurrent(before);
}

void TestFiles::folderIsNotAFile()
{
    QTemporaryDir dir;
    // The folder is named like a lesson file on purpose: the name alone must not make it count as
    // a file.
    QVERIFY(QDir(dir.path()).mkdir("menu.txt"));
    QVERIFY(!files::fileExists(dir.filePath("menu.txt")));
    QCOMPARE(files::findFolder(dir.filePath("MENU.TXT")), dir.filePath("menu.txt"));
}

void TestFiles::joinsLessonPaths_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("joined");
    QTest::newRow("plain") << "/a/b" << "menu.txt" << "/a/b/menu.txt";
    // The root already ends in a slash, so no second one is added.
    QTest::newRow("root") << "/" << "menu.txt" << "/menu.txt";
    QTest::newRow("backslashes in the line") << "/a" << "Урок\\1.txt" << "/a/Урок/1.txt";
    // The trailing slash stays, so the result names the folder and not a file.
    QTest::newRow("empty line names the base") << "/a" << "" << "/a/";
}

void TestFiles::joinsLessonPaths()
{
    QFETCH(QString, base);
    QFETCH(QString, name);
    QFETCH(QString, joined);
    QCOMPARE(files::joinPath(base, name), joined);
}

void TestFiles::errorMessages_data()
{
    QTest::addColumn<int>("err");
    QTest::addColumn<QString>("message");
    QTest::newRow("ENOENT") << ENOENT << "File not found";
    QTest::newRow("ENAMETOOLONG") << ENAMETOOLONG << "Invalid filename";
    QTest::newRow("EMFILE") << EMFILE << "Too many open files";
    QTest::newRow("EACCES") << EACCES << "File access denied";
    QTest::newRow("EROFS") << EROFS << "File access denied";
    // Codes without words of their own show a number. It is the code of InOutError and not errno:
    // on Linux EAGAIN is 11, yet the message says 32.
    QTest::newRow("EAGAIN (held by a writer)") << EAGAIN << "I/O error 32";
    QTest::newRow("ENOSPC") << ENOSPC << "I/O error 112";
}

void TestFiles::errorMessages()
{
    QFETCH(int, err);
    QFETCH(QString, message);
    QCOMPARE(InOutError::fromErrno(err).message(), message);
}

void TestFiles::unreadableFileIsAccessDenied()
{
    if (::geteuid() == 0)
        QSKIP("root reads every file; the mapping itself is covered by errorMessages");
    QTemporaryDir dir;
    const QString path = dir.filePath("1.txt");
    touch(path);
    // With no permission bits left, even the owner cannot open the file. It has to be created
    // first, while it can still be written.
    QFile::setPermissions(path, QFileDevice::Permissions());
    try {
        textfile::readLines(path);
        // Reached only when nothing was thrown; without it a read that succeeds would pass the
        // test.
        QFAIL("no error");
    } catch (const InOutError &e) {
        QCOMPARE(e.message(), QStringLiteral("File access denied"));
    }
}

void TestFiles::changesCurrentFolder()
{
    QTemporaryDir dir;
    const QString before = QDir::currentPath();
    files::changeCurrentFolder(dir.path());
    // The system reports the current folder with symbolic links resolved, so the expected path has
    // to be resolved too.
    QCOMPARE(QDir::currentPath(), QDir(dir.path()).canonicalPath());
    QVERIFY_THROWS_EXCEPTION(InOutError, files::changeCurrentFolder(dir.filePath("none")));
    QDir::setCurrent(before);
}

// Folders unpacked from Windows archives keep the bytes of a Windows code page in their names.
void TestFiles::findsNamesInWindowsCodePages_data()
{
    // The raw bytes of the folder's name, which need not be valid UTF-8.
    QTest::addColumn<QByteArray>("onDisk");
    QTest::addColumn<QString>("named"); // as menu.txt names it

    const QString animals = QStringLiteral("Животные");
    QTest::newRow("UTF-8") << animals.toUtf8() << animals;
    QTest::newRow("Windows-1251 bytes") << QByteArray("\xC6\xE8\xE2\xEE\xF2\xED\xFB\xE5") << animals;
    // Letter case can only be ignored after the bytes are decoded: \xC6 is Ж here and has to match
    // ж.
    QTest::newRow("Windows-1251 bytes, other letter case") << QByteArray("\xC6\xE8\xE2\xEE\xF2\xED\xFB\xE5")
                                                           << QStringLiteral("жИВОТНЫЕ");
    QTest::newRow("DOS 866 bytes") << QByteArray("\x86\xA8\xA2\xAE\xE2\xAD\xEB\xA5") << animals;
    // One byte is all there is to recognise the code page by, and the case differs too: \xDF is Я,
    // the menu says я.
    QTest::newRow("Windows-1251 short name") << QByteArray("\xDF") << QStringLiteral("я");
    QTest::newRow("mixed with ASCII") << QByteArray("\xD3\xF0\xEE\xEA 1") << QStringLiteral("Урок 1");
}

void TestFiles::findsNamesInWindowsCodePages()
{
    QFETCH(QByteArray, onDisk);
    QFETCH(QString, named);

    QTemporaryDir dir;
    // The path is put together as bytes and passed to mkdir() and open(), because going through a
    // QString would encode the name anew and lose the bytes under test.
    const QByteArray folder = QFile::encodeName(dir.path()) + '/' + onDisk;
    QVERIFY(::mkdir(folder.constData(), 0755) == 0);
    const int fd = ::open(folder + "/1.TXT", O_WRONLY | O_CREAT, 0644);
    QVERIFY(fd >= 0);
    ::close(fd);

    const QString found = files::findFolder(dir.path() + QLatin1Char('/') + named);
    // Compared as bytes: the found path must lead back to exactly the name on the disk.
    QCOMPARE(files::nativePath(found), folder);
    const QString task = files::findFile(files::joinPath(dir.path() + QLatin1Char('/') + named, QStringLiteral("1.txt")));
    QCOMPARE(files::nativePath(task), folder + "/1.TXT");
    QCOMPARE(textfile::readLines(task), QStringList()); // it opens
    // Both sides are lowered because some rows name the folder in another letter case than the
    // disk has.
    QCOMPARE(files::readablePath(found).toLower(), (dir.path() + QLatin1Char('/') + named).toLower());
    // QTemporaryDir cannot remove what it cannot name.
    ::unlink(folder + "/1.TXT");
    ::rmdir(folder.constData());
}

void TestFiles::showsAndListsSuchNames()
{
    QTemporaryDir dir;
    const QByteArray base = QFile::encodeName(dir.path());
    // DOS 866, Windows-1251, ASCII and UTF-8 names side by side in one folder.
    for (const QByteArray &name : {QByteArray("\x86\xA8\xA2\xAE\xE2\xAD\xEB\xA5"), QByteArray("\xC4\xEE\xEC"),
                                  QByteArray("apple"), QByteArray("\xD0\xAF")})
        QVERIFY(::mkdir((base + '/' + name).constData(), 0755) == 0);
    touch(dir.filePath("file"));

    QStringList shown;
    for (const QString &name : files::subFolders(dir.path()))
        shown << files::readablePath(name);
    // Sorted by the readable names, and without the plain file. By raw bytes \x86 would come
    // before \xC4, which would put Животные ahead of Дом.
    QCOMPARE(shown, (QStringList{"apple", "Дом", "Животные", "Я"}));

    // Entering such a folder, the current folder keeps its bytes.
    const QString before = QDir::currentPath();
    files::changeCurrentFolder(files::fromNativePath(base + "/\xC4\xEE\xEC"));
    QCOMPARE(files::nativePath(files::currentFolder()), QFile::encodeName(QDir(dir.path()).canonicalPath()) + "/\xC4\xEE\xEC");
    QDir::setCurrent(before);
    for (const QByteArray &name : {QByteArray("\x86\xA8\xA2\xAE\xE2\xAD\xEB\xA5"), QByteArray("\xC4\xEE\xEC"), QByteArray("\xD0\xAF")})
        ::rmdir((base + '/' + name).constData());
}

// A line of a menu that is longer than any name the system allows names no folder, however it
// is made up, and finding that out takes no time.
void TestFiles::tooLongNamesNothing()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QString(255, QLatin1Char('a'))));
    // 255 bytes is the longest name usual Linux file systems allow, so the limit itself must still
    // be found, in either letter case.
    QVERIFY(!files::findFolder(dir.filePath(QString(255, QLatin1Char('A')))).isEmpty());
    // One character over the limit, one huge name, and two paths with millions of short parts. All
    // are built before the clock starts, so only joining and looking up is measured.
    const QStringList lines{QString(256, QLatin1Char('a')), QString(10'000'000, QChar(0x416)),
                            QStringLiteral("..\\").repeated(2'000'000), QStringLiteral("a\\").repeated(3'000'000)};
    // Processor time, so a busy machine does not decide the test.
    const std::clock_t start = std::clock();
    // joinPath() turns the backslashes into slashes, so the last two lines really become paths of
    // two and three million parts.
    for (const QString &line : lines)
        QVERIFY(files::findFolder(files::joinPath(dir.path(), line)).isEmpty());
    const double seconds = double(std::clock() - start) / CLOCKS_PER_SEC;
    QVERIFY2(seconds < 1.0, qPrintable(QString::number(seconds)));
}

QTEST_GUILESS_MAIN(TestFiles)
#include "tst_files.moc"
