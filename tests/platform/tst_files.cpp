// Finding files as lessons copied from Windows expect, and the error codes of failed opens.
#include "platform/files.h"
#include "platform/ioerror.h"
#include "platform/textfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <unistd.h>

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
};

namespace {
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

    QCOMPARE(files::findFile(dir.filePath("w.wav")), dir.filePath("W.WAV"));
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
    QTest::newRow("root") << "/" << "menu.txt" << "/menu.txt";
    QTest::newRow("backslashes in the line") << "/a" << "Урок\\1.txt" << "/a/Урок/1.txt";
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
    QFile::setPermissions(path, QFileDevice::Permissions());
    try {
        textfile::readLines(path);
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
    QCOMPARE(QDir::currentPath(), QDir(dir.path()).canonicalPath());
    QVERIFY_THROWS_EXCEPTION(InOutError, files::changeCurrentFolder(dir.filePath("none")));
    QDir::setCurrent(before);
}

QTEST_GUILESS_MAIN(TestFiles)
#include "tst_files.moc"
