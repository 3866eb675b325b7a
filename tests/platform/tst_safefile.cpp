// The file primitives of platform/ on real files: a whole-file write that changes nothing when
// it fails (also on a really full and a read-only disk, a tmpfs of the test's own when run as
// root), the bounded read by path and by folder handle, the Russian words for each failure,
// trees removed and duplicated without following a link, fresh scratch folders, and the trash:
// the home trash, a volume's trash, the program's own folder where no trash will do, a link
// moved as the link.
#include "hostilebase.h"
#include "lessonfixture.h"
#include "smalldisk.h"

#include "platform/notfollowing.h"
#include "platform/regularfiles.h"
#include "platform/safefile.h"
#include "platform/trash.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Uses lstat, so a link is described as itself and not as what it points to. A path that can't be
// looked up comes back with a mode of 0, which matches no file type and no rights, so callers need
// no error check of their own.
struct stat lstatOf(const QString &path)
{
    struct stat st = {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        st.st_mode = 0;
    return st;
}
bool isLink(const QString &path)
{
    // False for a missing path too, since lstatOf then gives mode 0. A test that must tell "gone"
    // from "not a link" has to check existence as well.
    return S_ISLNK(lstatOf(path).st_mode);
}
void plantLink(const QString &target, const QString &link)
{
    // The target need not exist, so this also plants dangling links, but the folder that holds the
    // link must be there already. A failed QCOMPARE in a helper returns from the helper alone: the
    // failure is recorded and the calling test runs on.
    QCOMPARE(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()), 0);
}
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}
// Makes a file that is huge by its size and tiny on disk. `size` must be at least 4, because the
// last four bytes are written at offset size - 4.
void makeSparse(const QString &path, qint64 size)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT, 0644);
    QVERIFY(fd >= 0);
    // Growing a file by ftruncate leaves a hole that reads as zeros and takes no blocks. The
    // "tail" written next puts real data at the very end, so a copy has to get past the hole and
    // still reproduce the last bytes.
    QCOMPARE(::ftruncate(fd, size), 0);
    QCOMPARE(::pwrite(fd, "tail", 4, size - 4), ssize_t(4));
    ::close(fd);
}
// A small tree of every kind of entry, two of them links that lead to `outside`.
void plantTree(const QString &root, const QString &outside)
{
    writeBytes(QDir(outside).filePath(QStringLiteral("dir/marker")), "outside");
    writeBytes(QDir(outside).filePath(QStringLiteral("file.txt")), "outside file");
    writeBytes(QDir(root).filePath(QStringLiteral("a.txt")), "a");
    // Has to come before the links: symlink creates no folders, and "sub/to-dir" needs "sub" to
    // exist.
    writeBytes(QDir(root).filePath(QStringLiteral("sub/deeper/b.txt")), "b");
    plantLink(QDir(outside).filePath(QStringLiteral("dir")), QDir(root).filePath(QStringLiteral("sub/to-dir")));
    plantLink(QDir(outside).filePath(QStringLiteral("file.txt")), QDir(root).filePath(QStringLiteral("to-file")));
    // A pipe without a writer blocks a plain open for reading, so code that opens whatever it
    // meets in the tree would hang here instead of failing.
    QCOMPARE(::mkfifo(QFile::encodeName(QDir(root).filePath(QStringLiteral("pipe"))).constData(), 0600), 0);
    QCOMPARE(::chmod(QFile::encodeName(QDir(root).filePath(QStringLiteral("a.txt"))).constData(), 0640), 0);
}
// Turns a .trashinfo file into a map: the first line goes under "header", the rest are split into
// key and value. Lines without '=' or with nothing before it are dropped, and a key that occurs
// twice keeps its last value.
QMap<QString, QString> trashInfo(const QString &infoFile)
{
    QMap<QString, QString> keys;
    const QList<QByteArray> lines = bytesOf(infoFile).split('\n');
    keys[QStringLiteral("header")] = QString::fromUtf8(lines.value(0));
    for (const QByteArray &line : lines.mid(1)) {
        // The first '=' is the divider, so a value may hold more of them: "Path=a=b" gives eq 4,
        // key "Path" and value "a=b".
        const qsizetype eq = line.indexOf('=');
        if (eq > 0)
            keys[QString::fromUtf8(line.left(eq))] = QString::fromUtf8(line.mid(eq + 1));
    }
    return keys;
}
} // namespace

// Qt Test calls init() before and cleanup() after each test function, and once per row where a
// matching _data function supplies rows. So no test sees files of another, and every path a test
// makes through path() lies in a folder of its own.
class TestSafeFile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void failureWords_data();
    void failureWords();
    void wholeFileWrite_data();
    void wholeFileWrite();
    void fullDiskChangesNothing();
    void readOnlyDiskChangesNothing();
    void boundedRead_data();
    void boundedRead();
    void removeTreeNeverFollows();
    void removeTreeStopsAtAMount();
    void duplicateCarriesLinksAsLinks();
    void duplicateAcrossDisksKeepsHoles();
    void duplicateCopyIsBounded();
    void scratchFoldersAreFresh();
    void linkOnPath_data();
    void linkOnPath();
    void renameNeverReplaces();
    void trashOnTheSameDisk();
    void trashOnAnotherDisk();
    void trashRefusesPlantedTrashFolders();

private:
    // Replaced in init(), so path() may be used from then on and its results hold for the current
    // row alone.
    std::unique_ptr<QTemporaryDir> m_tmp;
    QString path(const QString &name) const { return m_tmp->filePath(name); }
};

// A name that is not UTF-8 and a pipe are more than QTemporaryDir removes.
void TestSafeFile::cleanup()
{
    // The folder itself goes too, not just what is in it. This runs after a failed or skipped test
    // as well, so removeTree has to cope with whatever state the test stopped in.
    files::removeTree(m_tmp->path());
}

void TestSafeFile::init()
{
    // The new folder is made before the assignment destroys the previous QTemporaryDir object,
    // whose folder cleanup() has already removed.
    m_tmp = std::make_unique<QTemporaryDir>();
}

// Each row pairs an errno value with the complete message, path included. The last row takes an
// error that has no words of its own and expects its number in the text; the number is filled in
// from EPROTO because errno values differ between platforms.
void TestSafeFile::failureWords_data()
{
    QTest::addColumn<int>("err");
    QTest::addColumn<QString>("text");
    QTest::newRow("full") << ENOSPC << "Диск заполнен: /база/menu.txt";
    QTest::newRow("quota") << EDQUOT << "Превышена квота на диске: /база/menu.txt";
    QTest::newRow("no permission") << EACCES << "Нет прав доступа: /база/menu.txt";
    QTest::newRow("read-only") << EROFS << "Диск только для чтения: /база/menu.txt";
    QTest::newRow("i/o") << EIO << "Ошибка ввода-вывода (диск неисправен или отключён): /база/menu.txt";
    QTest::newRow("vanished") << ENOENT << "Папки или файла больше нет: /база/menu.txt";
    QTest::newRow("unknown") << EPROTO << QStringLiteral("Ошибка файловой системы (код %1): /база/menu.txt").arg(EPROTO);
}

void TestSafeFile::failureWords()
{
    QFETCH(int, err);
    QFETCH(QString, text);
    QCOMPARE(files::failureText(err, QStringLiteral("/база/menu.txt")), text);
    // The exception has to give the same words as the free function and keep the raw code, since
    // other tests here compare error() and message() separately.
    const files::FileError e(err, QStringLiteral("/база/menu.txt"));
    QCOMPARE(e.message(), text);
    QCOMPARE(e.error(), err);
}

void TestSafeFile::wholeFileWrite_data()
{
    QTest::addColumn<QString>("inTheWay"); // what is at the target before
    QTest::addColumn<int>("err");          // 0: written
    // The words in the first column are matched by the branches in wholeFileWrite(). "nothing"
    // matches none of them, so the target simply stays missing.
    QTest::newRow("nothing") << "nothing" << 0;
    QTest::newRow("own file") << "file" << 0;
    QTest::newRow("link to an outside file") << "link" << 0;
    QTest::newRow("dangling link") << "dangling" << 0;
    QTest::newRow("a folder") << "folder" << EISDIR;
    QTest::newRow("vanished folder") << "no folder" << ENOENT;
}

// One body serves both outcomes: it sets up what is in the way, writes, and then either checks the
// error and that the listing is unchanged, or checks that the target became a plain file with the
// new bytes and that whatever a link pointed to was left alone.
void TestSafeFile::wholeFileWrite()
{
    QFETCH(QString, inTheWay);
    QFETCH(int, err);
    const QString folder = path(QStringLiteral("folder"));
    QDir().mkpath(folder);
    QString target = QDir(folder).filePath(QStringLiteral("menu.txt"));
    writeBytes(path(QStringLiteral("outside.txt")), "outside");
    if (inTheWay == QLatin1String("file")) {
        // A folder that lets no one else read: the file's own rights are all there is.
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0711), 0);
        writeBytes(target, "old");
        // 0604 is not what a newly created file gets under a common umask (0644 under 022), so
        // finding it after the write shows that the rights were carried over from the old file.
        QCOMPARE(::chmod(QFile::encodeName(target).constData(), 0604), 0);
    } else if (inTheWay == QLatin1String("link")) {
        plantLink(path(QStringLiteral("outside.txt")), target);
    } else if (inTheWay == QLatin1String("dangling")) {
        plantLink(path(QStringLiteral("made-through-the-link.txt")), target);
    } else if (inTheWay == QLatin1String("folder")) {
        QDir().mkpath(target);
    } else if (inTheWay == QLatin1String("no folder")) {
        // The folder "gone" is not created, so there is nowhere to put even a temporary file, and
        // the write has to report ENOENT instead of making the folder.
        target = path(QStringLiteral("gone/menu.txt"));
    }
    // Taken after the setup and over the whole temporary folder, so a failed write that leaves a
    // stray file beside the target, or changes the tree around it, shows up as a difference.
    const QStringList before = HostileBase::listing(m_tmp->path());
    try {
        files::writeWholeFile(target, "new bytes");
        // Reached when nothing was thrown: a row that expects an error fails here if the write
        // went through.
        QCOMPARE(err, 0);
    } catch (const files::FileError &e) {
        QCOMPARE(e.error(), err);
        QVERIFY(e.message().endsWith(target));
        QCOMPARE(HostileBase::listing(m_tmp->path()), before);
        return;
    }
    // Writing over a link replaces the link itself. The outside file keeps its bytes, and the
    // missing target of the dangling link is not created.
    QVERIFY(!isLink(target));
    QCOMPARE(bytesOf(target), QByteArray("new bytes"));
    QCOMPARE(bytesOf(path(QStringLiteral("outside.txt"))), QByteArray("outside"));
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("made-through-the-link.txt"))));
    if (inTheWay == QLatin1String("file"))
        QCOMPARE(int(lstatOf(target).st_mode & 0777), 0604);
    // Nothing else is left in the folder: the temporary name is gone.
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{QStringLiteral("menu.txt")});
}

void TestSafeFile::fullDiskChangesNothing()
{
    SmallDisk disk;
    MOUNT_SMALL_DISK(disk, 1 << 20);
    const QString menu = QDir(disk.path()).filePath(QStringLiteral("menu.txt"));
    writeBytes(menu, "Животные\r\n");
    // The order matters: the old menu has to be on the disk before it is filled, and the listing
    // is taken after the filling so that it covers the filler too.
    disk.fill();
    const QStringList before = HostileBase::listing(disk.path());
    // Two sizes, because a write can run out of room at different moments: 100 bytes fit in a
    // single 4096-byte page, while 300000 need 74 of them. Both must end in ENOSPC with the folder
    // as it was.
    for (const QByteArray &bytes : {QByteArray(100, 'x'), QByteArray(300000, 'y')}) {
        try {
            files::writeWholeFile(menu, bytes);
            QFAIL("written on a full disk");
        } catch (const files::FileError &e) {
            QCOMPARE(e.error(), ENOSPC);
            QCOMPARE(e.message(), QStringLiteral("Диск заполнен: ") + menu);
        }
        QCOMPARE(HostileBase::listing(disk.path()), before);
    }
    // With room again the same write goes through.
    disk.unfill();
    files::writeWholeFile(menu, "Фрукты\r\n");
    QCOMPARE(bytesOf(menu), QByteArray("Фрукты\r\n"));
}

void TestSafeFile::readOnlyDiskChangesNothing()
{
    SmallDisk disk;
    MOUNT_SMALL_DISK(disk, 1 << 20);
    const QString menu = QDir(disk.path()).filePath(QStringLiteral("menu.txt"));
    writeBytes(menu, "old");
    if (!disk.makeReadOnly())
        QSKIP(qPrintable(disk.why()));
    // This line proves that the write throws, but the macro does not hand over the exception. The
    // second attempt below is there to read the message; on its own it would pass silently if
    // nothing were thrown.
    QVERIFY_THROWS_EXCEPTION(files::FileError, files::writeWholeFile(menu, "new"));
    try {
        files::writeWholeFile(menu, "new");
    } catch (const files::FileError &e) {
        QCOMPARE(e.message(), QStringLiteral("Диск только для чтения: ") + menu);
    }
    QCOMPARE(bytesOf(menu), QByteArray("old"));
}

void TestSafeFile::boundedRead_data()
{
    QTest::addColumn<QString>("name"); // in the test's lesson folder, or a file of /proc
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<QByteArray>("start"); // what the bytes read start with
    QTest::addColumn<int>("err");          // what readWholeFile fails with (0: it reads)
    QTest::addColumn<bool>("skipped");     // RegularFiles::read gives nothing instead of failing
    QTest::newRow("a file") << "1.txt" << qint64(100) << QByteArray("content") << 0 << false;
    // The limit is inclusive: "content" is 7 bytes, so a limit of 7 reads it and a limit of 6 in
    // the next row fails with EFBIG.
    QTest::newRow("a file at the limit") << "1.txt" << qint64(7) << QByteArray("content") << 0 << false;
    // Being too big is a failure for both readers, hence `skipped` is false. Links, folders, pipes
    // and missing names are what RegularFiles::read passes over without an exception.
    QTest::newRow("a file above the limit") << "1.txt" << qint64(6) << QByteArray() << EFBIG << false;
    QTest::newRow("a link to a file outside") << "link.txt" << qint64(100) << QByteArray() << ELOOP << true;
    QTest::newRow("a folder") << "folder" << qint64(100) << QByteArray() << EISDIR << true;
    QTest::newRow("a pipe, which would hold the open up") << "pipe" << qint64(100) << QByteArray() << EISDIR << true;
    QTest::newRow("gone") << "gone.txt" << qint64(100) << QByteArray() << ENOENT << true;
    // Its size says 0: what it holds is read all the same, and bounded all the same.
    QTest::newRow("a file that claims less than it holds") << "/proc/status" << qint64(1 << 20) << QByteArray("Name:") << 0 << false;
    // The size reported for this file is 0, so comparing the size with the limit before reading
    // would let it through. The limit of 10 has to be enforced on the bytes as they arrive.
    QTest::newRow("one that holds more than the limit") << "/proc/status" << qint64(10) << QByteArray() << EFBIG << false;
}

// Reads the same entry twice, by full path and through a held folder, against one row of
// expectations. The two differ in what they do with an entry that is not a regular file: the first
// throws, the second returns nothing.
void TestSafeFile::boundedRead()
{
    QFETCH(QString, name);
    QFETCH(qint64, limit);
    QFETCH(QByteArray, start);
    QFETCH(int, err);
    QFETCH(bool, skipped);
    const QString lesson = path(QStringLiteral("lesson"));
    writeBytes(QDir(lesson).filePath(QStringLiteral("1.txt")), "content");
    writeBytes(path(QStringLiteral("outside.txt")), "outside");
    plantLink(path(QStringLiteral("outside.txt")), QDir(lesson).filePath(QStringLiteral("link.txt")));
    QDir(lesson).mkdir(QStringLiteral("folder"));
    QCOMPARE(::mkfifo(QFile::encodeName(QDir(lesson).filePath(QStringLiteral("pipe"))).constData(), 0600), 0);
    // "/proc/self" is a link, which a folder held by handle refuses to be.
    const QString folder = name.startsWith(QLatin1String("/proc/")) ? QStringLiteral("/proc/%1").arg(::getpid()) : lesson;
    // Keeps the last part of the name, to be joined to `folder` again. For process 4242,
    // "/proc/status" becomes "status" in "/proc/4242/status"; a plain "1.txt" stays as it is.
    const QString file = QFileInfo(name).fileName();

    try {
        const QByteArray bytes = files::readWholeFile(QDir(folder).filePath(file), limit);
        QCOMPARE(err, 0);
        QVERIFY2(bytes.startsWith(start), bytes.constData());
    } catch (const files::FileError &e) {
        QCOMPARE(e.error(), err);
    }
    const files::RegularFiles held(folder);
    try {
        const std::optional<QByteArray> bytes = held.read(file, limit);
        QCOMPARE(!bytes, skipped);
        // Together with the line above this also catches a missing exception. For the EFBIG row
        // `skipped` is false, so returned bytes would pass the first check, but err == 0 is false
        // while !skipped is true, and the comparison fails.
        QCOMPARE(err == 0, !skipped);
        if (bytes)
            QVERIFY2(bytes->startsWith(start), bytes->constData());
    } catch (const files::FileError &e) {
        // An exception is right just for rows that are not to be skipped: a link or a folder must
        // come back as an empty optional here, even though readWholeFile throws for it.
        QVERIFY(!skipped);
        QCOMPARE(e.error(), err);
    }
}

void TestSafeFile::removeTreeNeverFollows()
{
    const QString outside = path(QStringLiteral("outside"));
    const QString tree = path(QStringLiteral("tree"));
    plantTree(tree, outside);
    // Listed before the removal, because the tree holds links into `outside`: following either of
    // them would delete something that this listing records.
    const QStringList outsideBefore = HostileBase::listing(outside);
    files::removeTree(tree);
    QVERIFY(!files::entryExists(tree));
    QCOMPARE(HostileBase::listing(outside), outsideBefore);

    // A link in the place of the tree is removed as the link.
    plantLink(outside, tree);
    files::removeTree(tree);
    QVERIFY(!files::entryExists(tree));
    QCOMPARE(HostileBase::listing(outside), outsideBefore);
    // Nothing there is nothing to do.
    files::removeTree(tree);
}

void TestSafeFile::removeTreeStopsAtAMount()
{
    const QString tree = path(QStringLiteral("tree"));
    writeBytes(QDir(tree).filePath(QStringLiteral("x.txt")), "x");
    SmallDisk disk;
    MOUNT_SMALL_DISK(disk, 1 << 20);
    writeBytes(QDir(disk.path()).filePath(QStringLiteral("on-the-mount")), "kept");
    // QFile::link takes the target first and the link name second, so this puts a link to the
    // mounted disk inside `tree`.
    QVERIFY(QFile::link(disk.path(), QDir(tree).filePath(QStringLiteral("link-to-mount"))));
    // The folder that holds the mount point. Removing it would have to descend into the mounted
    // disk, and removeTree must throw there instead of deleting what is on it.
    const QString holder = QFileInfo(disk.path()).path();
    QVERIFY_THROWS_EXCEPTION(files::FileError, files::removeTree(holder));
    QCOMPARE(bytesOf(QDir(disk.path()).filePath(QStringLiteral("on-the-mount"))), QByteArray("kept"));
    // The opposite case: the mount is reached through a link, so removal succeeds, takes the link
    // away and leaves the file on the mount.
    files::removeTree(tree);
    QCOMPARE(bytesOf(QDir(disk.path()).filePath(QStringLiteral("on-the-mount"))), QByteArray("kept"));
}

void TestSafeFile::duplicateCarriesLinksAsLinks()
{
    const QString outside = path(QStringLiteral("outside"));
    const QString tree = path(QStringLiteral("tree"));
    plantTree(tree, outside);
    // The cast comes before the shift because 8 << 30 does not fit a 32-bit int; the size is
    // 8589934592 bytes.
    makeSparse(QDir(tree).filePath(QStringLiteral("huge.bin")), qint64(8) << 30);
    const QStringList outsideBefore = HostileBase::listing(outside);
    QElapsedTimer timer;
    timer.start();
    files::duplicateTree(tree, path(QStringLiteral("copy")));
    // The time limit guards against copying by content: reading 8 GiB, even as zeros out of a
    // hole, would be expected to overrun two seconds.
    QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
    const QDir copy(path(QStringLiteral("copy")));
    // On one disk a file is a hard link: nothing is read or written.
    QCOMPARE(lstatOf(copy.filePath(QStringLiteral("huge.bin"))).st_ino, lstatOf(QDir(tree).filePath(QStringLiteral("huge.bin"))).st_ino);
    QCOMPARE(bytesOf(copy.filePath(QStringLiteral("sub/deeper/b.txt"))), QByteArray("b"));
    QVERIFY(isLink(copy.filePath(QStringLiteral("to-file"))));
    QCOMPARE(QFile::symLinkTarget(copy.filePath(QStringLiteral("sub/to-dir"))), QDir(outside).filePath(QStringLiteral("dir")));
    // A pipe is left out of the copy without an error, so a duplicated tree can hold fewer entries
    // than its source.
    QVERIFY(!files::entryExists(copy.filePath(QStringLiteral("pipe"))));
    QCOMPARE(HostileBase::listing(outside), outsideBefore);
    // `to` is never replaced.
    QVERIFY_THROWS_EXCEPTION(files::FileError, files::duplicateTree(tree, path(QStringLiteral("copy"))));
}

void TestSafeFile::duplicateAcrossDisksKeepsHoles()
{
    SmallDisk disk;
    MOUNT_SMALL_DISK(disk, 4 << 20);
    const QString outside = path(QStringLiteral("outside"));
    const QString tree = path(QStringLiteral("tree"));
    plantTree(tree, outside);
    // 8 GiB go to a disk mounted with 4 << 20, so the copy can succeed only if the hole is carried
    // over as a hole.
    makeSparse(QDir(tree).filePath(QStringLiteral("huge.bin")), qint64(8) << 30);
    QElapsedTimer timer;
    timer.start();
    const QString copy = QDir(disk.path()).filePath(QStringLiteral("copy"));
    files::duplicateTree(tree, copy);
    QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
    // The pattern drops the listing lines that begin with "pipe ", because the copy leaves pipes
    // out; everything else has to match line for line.
    QCOMPARE(HostileBase::listing(copy), HostileBase::listing(tree).filter(QRegularExpression(QStringLiteral("^(?!pipe )"))));
    const struct stat huge = lstatOf(QDir(copy).filePath(QStringLiteral("huge.bin")));
    QCOMPARE(qint64(huge.st_size), qint64(8) << 30);
    // st_blocks counts units of 512 bytes, so this allows less than 32 KiB of real storage for a
    // file whose size still says 8 GiB.
    QVERIFY(huge.st_blocks < 64);
}

void TestSafeFile::duplicateCopyIsBounded()
{
    SmallDisk disk;
    MOUNT_SMALL_DISK(disk, 8 << 20);
    const QString tree = path(QStringLiteral("tree"));
    writeBytes(QDir(tree).filePath(QStringLiteral("small.txt")), "small");
    // 3 << 20 is 3145728 bytes, above the limit of 1048576 passed below, while the disk was
    // mounted with 8 << 20. So it is the limit that stops the copy, not a lack of room.
    writeBytes(QDir(tree).filePath(QStringLiteral("big.bin")), QByteArray(3 << 20, 'b'));
    const QString copy = QDir(disk.path()).filePath(QStringLiteral("copy"));
    try {
        files::duplicateTree(tree, copy, 1 << 20);
        QFAIL("a file above the limit was copied");
    } catch (const files::FileError &e) {
        QCOMPARE(e.error(), EFBIG);
    }
    // The whole target has to be gone, including small.txt if it was copied before the big file
    // was reached.
    QVERIFY(!files::entryExists(copy));
    // A disk that fills up meanwhile: nothing half-made is left either.
    disk.fill();
    QVERIFY_THROWS_EXCEPTION(files::FileError, files::duplicateTree(tree, copy));
    QVERIFY(!files::entryExists(copy));
}

void TestSafeFile::scratchFoldersAreFresh()
{
    const QString lesson = path(QStringLiteral("Урок"));
    QDir().mkpath(lesson);
    QCOMPARE(::chmod(QFile::encodeName(lesson).constData(), 0751), 0);
    const QString outside = path(QStringLiteral("outside"));
    writeBytes(QDir(outside).filePath(QStringLiteral("marker")), "outside");
    // The name the editor once used every time, planted as a link.
    plantLink(outside, path(QStringLiteral(".Урок.velgo-new")));
    // Two calls with the same arguments must give two different folders, both made by the call
    // itself, so a name planted in advance can't be taken over.
    const QString first = files::makeScratchFolder(lesson, QStringLiteral("velgo-new"));
    const QString second = files::makeScratchFolder(lesson, QStringLiteral("velgo-new"));
    QVERIFY(first != second);
    for (const QString &made : {first, second}) {
        QVERIFY(QFileInfo(made).fileName().startsWith(QStringLiteral(".Урок.velgo-new-")));
        QVERIFY(files::isOwnRealFolder(made));
        // The mask 07777 includes the setuid, setgid and sticky bits, so the comparison also fails
        // if one of those appears on the new folder. 0751 is the mode given to the lesson above.
        QCOMPARE(int(lstatOf(made).st_mode & 07777), 0751);
        QVERIFY(QDir(made).isEmpty());
    }
    QCOMPARE(QDir(outside).entryList(QDir::Files), QStringList{QStringLiteral("marker")});

    // Beside a folder of someone else's (a pupil's, 0777): its rights are not copied, the folder
    // around it says who may read.
    if (::geteuid() == 0) {
        const QString pupils = path(QStringLiteral("Чужой"));
        QDir().mkpath(pupils);
        QCOMPARE(::chmod(QFile::encodeName(pupils).constData(), 0777), 0);
        // Giving a folder to another owner needs root, which is why this part runs under that
        // condition alone.
        QCOMPARE(::chown(QFile::encodeName(pupils).constData(), 65534, 65534), 0);
        // Set to a value unlike the 0777 of the folder beside it, so the result tells where the
        // rights came from: 0750 is the surrounding folder, 0777 would be the other owner's.
        QCOMPARE(::chmod(QFile::encodeName(m_tmp->path()).constData(), 0750), 0);
        const QString made = files::makeScratchFolder(pupils, QStringLiteral("velgo-new"));
        QCOMPARE(int(lstatOf(made).st_mode & 07777), 0750);
    }
}

void TestSafeFile::linkOnPath_data()
{
    QTest::addColumn<QString>("relative");
    QTest::addColumn<QString>("found"); // relative to the root, "" none, "*" the path itself
    QTest::newRow("plain") << "real/lesson" << "";
    QTest::newRow("the lesson a link") << "link" << "link";
    QTest::newRow("through a link") << "link/lesson" << "link";
    QTest::newRow("a link deeper") << "real/deeplink" << "real/deeplink";
    // A path that stops existing halfway is not an error: no link was met on the part that exists,
    // so the answer is empty.
    QTest::newRow("missing") << "real/none/more" << "";
    QTest::newRow("outside the root") << "../elsewhere" << "*";
    QTest::newRow("the root") << "" << "";
}

// Checks which link, if one exists, is reported between a root and a path below it. When the path
// runs on behind a link, as in "link/lesson", the answer is the link and not the full path.
void TestSafeFile::linkOnPath()
{
    QFETCH(QString, relative);
    QFETCH(QString, found);
    const QString root = path(QStringLiteral("root"));
    QDir().mkpath(QDir(root).filePath(QStringLiteral("real/lesson")));
    QDir().mkpath(path(QStringLiteral("elsewhere/lesson")));
    plantLink(path(QStringLiteral("elsewhere")), QDir(root).filePath(QStringLiteral("link")));
    plantLink(path(QStringLiteral("elsewhere")), QDir(root).filePath(QStringLiteral("real/deeplink")));
    // The root itself may be reached through a link the teacher chose.
    plantLink(root, path(QStringLiteral("chosen")));
    // Every row runs from the real root and from a link to it. "chosen" is a link itself, yet the
    // rows expecting nothing must stay empty for it: the search covers what lies below the top,
    // not the top.
    for (const QString &top : {root, path(QStringLiteral("chosen"))}) {
        // With top "/t/root", relative "link/lesson" and found "link", the target is
        // "/t/root/link/lesson" and the expected answer "/t/root/link". An empty relative gives
        // the top without a trailing slash, and "*" expects the target back unchanged.
        const QString target = relative.isEmpty() ? top : top + u'/' + relative;
        const QString expected = found == QLatin1String("*") ? target : found.isEmpty() ? QString() : top + u'/' + found;
        QCOMPARE(files::linkOnPath(top, target), expected);
    }
}

void TestSafeFile::renameNeverReplaces()
{
    writeBytes(path(QStringLiteral("a")), "a");
    // "outside" is not created in this test, so the link dangles. An existence check that follows
    // links would call the name free; the rename must still answer EEXIST.
    plantLink(path(QStringLiteral("outside")), path(QStringLiteral("b")));
    try {
        files::renameNoReplace(path(QStringLiteral("a")), path(QStringLiteral("b")));
        QFAIL("replaced");
    } catch (const files::FileError &e) {
        QCOMPARE(e.error(), EEXIST);
    }
    QVERIFY(isLink(path(QStringLiteral("b"))));
    QCOMPARE(bytesOf(path(QStringLiteral("a"))), QByteArray("a"));
    // A link moves as the link.
    files::renameNoReplace(path(QStringLiteral("b")), path(QStringLiteral("c")));
    QVERIFY(isLink(path(QStringLiteral("c"))));
}

void TestSafeFile::trashOnTheSameDisk()
{
    // Must be set before homeTrash() is asked, so that the answer lies in the test's own folder.
    // It stays set for the rest of the process; the later trash tests pass their trash folder
    // explicitly.
    qputenv("XDG_DATA_HOME", path(QStringLiteral("data")).toUtf8());
    QCOMPARE(files::homeTrash(), path(QStringLiteral("data/Trash")));
    const QString home = path(QStringLiteral("data/Trash"));
    const QString outside = path(QStringLiteral("outside"));
    const QString lesson = path(QStringLiteral("base/Животные"));
    plantTree(lesson, outside);
    const QStringList lessonBefore = HostileBase::listing(lesson);
    const QStringList outsideBefore = HostileBase::listing(outside);
    // One second of slack, because DeletionDate is compared as whole seconds: a removal at
    // 12:00:05.700 is recorded as 12:00:05, which would be earlier than a start time of
    // 12:00:05.650.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);

    const files::Trashed trashed = files::trashEntry(lesson, home, path(QStringLiteral("removed")));
    QCOMPARE(trashed.place, home + QStringLiteral("/files/Животные"));
    QCOMPARE(trashed.infoFile, home + QStringLiteral("/info/Животные.trashinfo"));
    QVERIFY(!files::entryExists(lesson));
    QCOMPARE(HostileBase::listing(trashed.place), lessonBefore);
    QCOMPARE(HostileBase::listing(outside), outsideBefore);
    const QMap<QString, QString> info = trashInfo(trashed.infoFile);
    QCOMPARE(info.value(QStringLiteral("header")), QStringLiteral("[Trash Info]"));
    // The home trash records the absolute path, percent-encoded as UTF-8 bytes. The decoding works
    // on bytes first and converts to text afterwards, since one Cyrillic letter takes two escapes.
    QCOMPARE(QString::fromUtf8(QByteArray::fromPercentEncoding(info.value(QStringLiteral("Path")).toLatin1())), lesson);
    QVERIFY(!info.value(QStringLiteral("Path")).contains(u'Ж')); // escaped as in URLs
    const QDateTime when = QDateTime::fromString(info.value(QStringLiteral("DeletionDate")), Qt::ISODate);
    QVERIFY(when.isValid() && when >= before && when <= QDateTime::currentDateTime());

    // A second one of the same name gets a name of its own; a link goes as the link.
    plantLink(outside, lesson);
    const files::Trashed link = files::trashEntry(lesson, home, path(QStringLiteral("removed")));
    // The name is taken by the first entry, so a number is appended. The entry already in the
    // trash must keep its place and content, which the comparison with lessonBefore confirms.
    QCOMPARE(link.place, home + QStringLiteral("/files/Животные.2"));
    QVERIFY(isLink(link.place));
    QCOMPARE(HostileBase::listing(outside), outsideBefore);
    QCOMPARE(HostileBase::listing(trashed.place), lessonBefore);

    // Putting it back is a rename.
    files::renameNoReplace(trashed.place, lesson);
    QCOMPARE(HostileBase::listing(lesson), lessonBefore);
}

void TestSafeFile::trashOnAnotherDisk()
{
    SmallDisk disk;
    MOUNT_SMALL_DISK(disk, 4 << 20);
    const QString lesson = QDir(disk.path()).filePath(QStringLiteral("base/Рыбы"));
    writeLesson(QDir(disk.path()).filePath(QStringLiteral("base")), QStringLiteral("Рыбы"), 2);
    const QStringList before = HostileBase::listing(lesson);
    const files::Trashed trashed = files::trashEntry(lesson, path(QStringLiteral("data/Trash")), path(QStringLiteral("removed")));
    // The expected place is a folder at the top of the entry's own disk, named after the effective
    // user id. The move then stays on one disk, although the home trash passed in lies on another.
    const QString volumeTrash = QDir(disk.path()).filePath(QStringLiteral(".Trash-%1").arg(::geteuid()));
    QCOMPARE(trashed.place, volumeTrash + QStringLiteral("/files/Рыбы"));
    QCOMPARE(HostileBase::listing(trashed.place), before);
    // A volume's trash names the entry from the top of the volume.
    QCOMPARE(QString::fromUtf8(QByteArray::fromPercentEncoding(trashInfo(trashed.infoFile).value(QStringLiteral("Path")).toLatin1())),
             QStringLiteral("base/Рыбы"));
    // The home trash must not even be created when the volume's own trash takes the entry.
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("data/Trash"))));
}

void TestSafeFile::trashRefusesPlantedTrashFolders()
{
    SmallDisk disk;
    MOUNT_SMALL_DISK(disk, 4 << 20);
    const QString outside = path(QStringLiteral("outside"));
    writeBytes(QDir(outside).filePath(QStringLiteral("marker")), "outside");
    // Both volume trash names planted as links to a folder outside.
    plantLink(outside, QDir(disk.path()).filePath(QStringLiteral(".Trash")));
    plantLink(outside, QDir(disk.path()).filePath(QStringLiteral(".Trash-%1").arg(::geteuid())));
    const QString lesson = QDir(disk.path()).filePath(QStringLiteral("base/Урок"));
    // The lesson's links lead to "outside2", apart from the "outside" that the trash names point
    // to. A change found in `outside` at the end therefore comes from the trash names and not from
    // the lesson.
    plantTree(lesson, path(QStringLiteral("outside2")));
    makeSparse(QDir(lesson).filePath(QStringLiteral("huge.bin")), qint64(1) << 30);
    // Pipes are filtered out because the entry will end up on another disk, and the copy made for
    // that leaves them out.
    const QStringList before = HostileBase::listing(lesson).filter(QRegularExpression(QStringLiteral("^(?!pipe )")));
    const QStringList outsideBefore = HostileBase::listing(outside);

    const QString removed = path(QStringLiteral("removed"));
    const files::Trashed trashed = files::trashEntry(lesson, path(QStringLiteral("data/Trash")), removed);
    // Just the start and the last part of the place are checked, so the fallback may put a folder
    // of its own in between. The entry keeps its plain name, and an empty infoFile tells the
    // caller that no .trashinfo was written.
    QVERIFY2(trashed.place.startsWith(removed + u'/'), qPrintable(trashed.place));
    QCOMPARE(QFileInfo(trashed.place).fileName(), QStringLiteral("Урок"));
    QVERIFY(trashed.infoFile.isEmpty());
    // Copied across disks without following a link, then removed without following one.
    QCOMPARE(HostileBase::listing(trashed.place), before);
    QVERIFY(!files::entryExists(lesson));
    QCOMPARE(HostileBase::listing(outside), outsideBefore);
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included after
// it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestSafeFile)
#include "tst_safefile.moc"
