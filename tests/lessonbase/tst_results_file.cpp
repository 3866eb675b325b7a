// The results file on real files: the append rules, failures that lose nothing, and the access a
// new file gets in a shared folder.
#include "resultsfiletools.h"

#include "platform/textfile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Set in main: whether this process has mounts of its own, so that tests may make read-only and
// full file systems that no one else sees and that vanish with the process.
bool privateMounts = false;

constexpr uid_t nobody = 65534;

// Permission bits stop an ordinary user only; the superuser writes through them. So when the
// tests run as root the pupil's append runs in a child that has become "nobody", and the files
// in question belong to nobody, so that their mode is what decides.
bool asRoot()
{
    return ::geteuid() == 0;
}

QString appendAsPupil(const QString &path, const QString &line)
{
    if (!asRoot())
        return append(path, line);
    return runAppender({QStringLiteral("--as-nobody"), QStringLiteral("append"), path, line});
}

// Runs its steps in reverse order when the test ends, passed or failed.
struct Cleanup
{
    std::vector<std::function<void()>> steps;
    ~Cleanup()
    {
        for (auto it = steps.rbegin(); it != steps.rend(); ++it)
            (*it)();
    }
};

QString mountError(const char *what)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
}

} // namespace

class TestResultsFile : public QObject
{
    Q_OBJECT

public:
    enum Cause { ReadOnlyFile, ReadOnlyFolder, ReadOnlyFileSystemFile, ReadOnlyFileSystemFolder, HeldByAnother, DiskFull, FileSizeLimit };
    Q_ENUM(Cause)

private slots:
    void appendRules_data();
    void appendRules();
    void failureLosesNothing_data();
    void failureLosesNothing();
    void newFileSharedLikeItsFolder_data();
    void newFileSharedLikeItsFolder();
};

// A classroom's accounts share one base folder: the results file the first pupil makes gets the
// reading and writing the folder gives its group and others, whatever that pupil's umask; a
// file that is there already keeps its mode.
void TestResultsFile::newFileSharedLikeItsFolder_data()
{
    QTest::addColumn<int>("umask");
    QTest::addColumn<int>("folder");
    QTest::addColumn<int>("existing"); // mode of a file already there, 0 for none
    QTest::addColumn<int>("expected");

    QTest::newRow("group folder, usual umask") << 022 << 02770 << 0 << 0660;
    QTest::newRow("group folder, strict umask") << 077 << 02770 << 0 << 0660;
    QTest::newRow("open folder") << 022 << 0777 << 0 << 0666;
    QTest::newRow("private folder, loose umask") << 0 << 0755 << 0 << 0644;
    QTest::newRow("owner's folder only") << 022 << 0700 << 0 << 0600;
    QTest::newRow("existing file kept") << 022 << 02770 << 0640 << 0640;
}

void TestResultsFile::newFileSharedLikeItsFolder()
{
    QFETCH(int, umask);
    QFETCH(int, folder);
    QFETCH(int, existing);
    QFETCH(int, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rezultat.txt"));
    QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), mode_t(folder)), 0);
    if (existing) {
        QVERIFY(writeAll(path, "old\r\n"));
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(existing)), 0);
    }
    const mode_t before = ::umask(mode_t(umask));
    const QString error = append(path, QStringLiteral("A"));
    ::umask(before);
    QCOMPARE(error, QString());
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
    QCOMPARE(int(st.st_mode & 07777), expected);
}

void TestResultsFile::appendRules_data()
{
    QTest::addColumn<QString>("existing"); // the file already there, empty for none
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QByteArray>("kept"); // what remains of `before`
    QTest::addColumn<QByteArray>("written");

    const QString russian = QStringLiteral("05.03.2004,9:07:03,Ученик-150  баллов.");
    const QByteArray russianBytes = "05.03.2004,9:07:03,\xD3\xF7\xE5\xED\xE8\xEA-150  \xE1\xE0\xEB\xEB\xEE\xE2.\r\n";
    const QByteArray old = "old\r\n";
    const QByteArray z = "\x1A";

    QTest::newRow("no file: created") << "" << QByteArray() << russian << QByteArray() << russianBytes;
    QTest::newRow("appended") << "rezultat.txt" << old << russian << old << russianBytes;
    QTest::newRow("empty file") << "rezultat.txt" << QByteArray() << "A" << QByteArray() << QByteArray("A\r\n");
    // A last line without its line end (cut short, or edited by hand) is ended first, so the new
    // line does not join it; a lone CR ends a line, a lone LF does not.
    QTest::newRow("no line end at the end") << "rezultat.txt" << QByteArray("old") << "A" << QByteArray("old") << QByteArray("\r\nA\r\n");
    QTest::newRow("lone CR at the end") << "rezultat.txt" << QByteArray("old\r") << "A" << QByteArray("old\r") << QByteArray("A\r\n");
    QTest::newRow("lone LF at the end") << "rezultat.txt" << QByteArray("old\n") << "A" << QByteArray("old\n") << QByteArray("\r\nA\r\n");
    QTest::newRow("Ctrl-Z cut leaves no line end") << "rezultat.txt" << old + "cut" + z + "junk" << "A" << old + "cut"
                                                   << QByteArray("\r\nA\r\n");
    QTest::newRow("CR and Ctrl-Z in the name") << "rezultat.txt" << old << QString("a\rb") + QChar(26) << old << QByteArray("a?b?\r\n");
    QTest::newRow("Ctrl-Z junk cut at the first") << "rezultat.txt" << old + z + "junk" + z + "more" << "A" << old << QByteArray("A\r\n");
    QTest::newRow("Ctrl-Z 128 bytes from the end: cut")
        << "rezultat.txt" << old + z + QByteArray(127, 'x') << "A" << old << QByteArray("A\r\n");
    QTest::newRow("Ctrl-Z 129 bytes from the end: kept")
        << "rezultat.txt" << old + z + QByteArray(128, 'x') << "A" << old + z + QByteArray(128, 'x') << QByteArray("\r\nA\r\n");
    QTest::newRow("one Ctrl-Z far back, one near the end")
        << "rezultat.txt" << old + z + QByteArray(200, 'x') + z + "junk" << "A" << old + z + QByteArray(200, 'x')
        << QByteArray("\r\nA\r\n");
    QTest::newRow("comma in the name") << "rezultat.txt" << old << "1,2,Smith, John-20  баллов." << old
                                       << QByteArray("1,2,Smith, John-20  \xE1\xE0\xEB\xEB\xEE\xE2.\r\n");
    QTest::newRow("name outside Windows-1251") << "rezultat.txt" << old << "Zoë 😀" << old << QByteArray("Zo? ?\r\n");
    QTest::newRow("letter case") << "REZULTAT.TXT" << old << "A" << old << QByteArray("A\r\n");
}

void TestResultsFile::appendRules()
{
    QFETCH(QString, existing);
    QFETCH(QByteArray, before);
    QFETCH(QString, line);
    QFETCH(QByteArray, kept);
    QFETCH(QByteArray, written);

    QTemporaryDir dir;
    if (!existing.isEmpty())
        QVERIFY(writeAll(dir.filePath(existing), before));
    results::appendResultLine(dir.filePath(QStringLiteral("rezultat.txt")), line);

    const QStringList files = QDir(dir.path()).entryList(QDir::Files);
    QCOMPARE(files, QStringList{existing.isEmpty() ? QStringLiteral("rezultat.txt") : existing});
    QCOMPARE(readAll(dir.filePath(files.first())), kept + written);
}

void TestResultsFile::failureLosesNothing_data()
{
    QTest::addColumn<Cause>("cause");
    QTest::addColumn<QString>("message");

    QTest::newRow("read-only file") << ReadOnlyFile << "File access denied";
    QTest::newRow("read-only folder") << ReadOnlyFolder << "File access denied";
    QTest::newRow("file on a read-only file system") << ReadOnlyFileSystemFile << "File access denied";
    QTest::newRow("folder on a read-only file system") << ReadOnlyFileSystemFolder << "File access denied";
    QTest::newRow("held for writing by another program") << HeldByAnother << "I/O error 32";
    QTest::newRow("disk full") << DiskFull << "I/O error 112";
    QTest::newRow("file size limit") << FileSizeLimit << InOutError::fromErrno(EFBIG).message();
}

// Each cause is real: the kernel refuses the open or the write. The line is longer than the room
// left where the disk fills up, so the write fails part-way and the part written must go again.
void TestResultsFile::failureLosesNothing()
{
    QFETCH(Cause, cause);
    QFETCH(QString, message);

    const bool mounts = cause == ReadOnlyFileSystemFile || cause == ReadOnlyFileSystemFolder || cause == DiskFull;
    if (mounts && !privateMounts)
        QSKIP("this process may not mount file systems");
    const bool noFile = cause == ReadOnlyFolder || cause == ReadOnlyFileSystemFolder;
    const bool byPupil = cause == ReadOnlyFile || cause == ReadOnlyFolder;

    QTemporaryDir dir;
    QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0); // the pupil may enter it
    const QString base = dir.filePath(QStringLiteral("base"));
    QVERIFY(QDir().mkdir(base));
    const QByteArray baseName = QFile::encodeName(base);
    const QString path = base + QStringLiteral("/rezultat.txt");
    const QByteArray pathName = QFile::encodeName(path);
    Cleanup cleanup;

    if (cause == DiskFull) {
        if (::mount("tmpfs", baseName.constData(), "tmpfs", 0, "size=64k,mode=0777") != 0)
            QSKIP(qPrintable(mountError("mount tmpfs")));
        cleanup.steps.push_back([baseName] { ::umount2(baseName.constData(), MNT_DETACH); });
    }

    QByteArray before;
    while (!noFile && before.size() < 4000)
        before += textfile::encodeLine(QStringLiteral("05.03.2004,9:07:03,Ученик-%1  баллов.").arg(before.size()));
    const QString line = QStringLiteral("05.03.2004,9:07:03,") + QString(200, QLatin1Char('x')) + QStringLiteral("-150  баллов.");
    if (!noFile)
        QVERIFY(writeAll(path, before));
    if (byPupil && asRoot())
        QVERIFY(::chown(noFile ? baseName.constData() : pathName.constData(), nobody, nobody) == 0);

    QString got;
    std::function<void()> removeCause;
    QProcess holder;
    const QString filler = base + QStringLiteral("/filler");
    switch (cause) {
    case ReadOnlyFile:
    case ReadOnlyFolder: {
        const QByteArray target = noFile ? baseName : pathName;
        QVERIFY(::chmod(target.constData(), noFile ? 0555 : 0444) == 0);
        got = appendAsPupil(path, line);
        removeCause = [target, noFile] { ::chmod(target.constData(), noFile ? 0755 : 0644); };
        break;
    }
    case ReadOnlyFileSystemFile:
    case ReadOnlyFileSystemFolder: {
        const QByteArray target = noFile ? baseName : pathName;
        if (::mount(target.constData(), target.constData(), nullptr, MS_BIND, nullptr) != 0)
            QSKIP(qPrintable(mountError("bind mount")));
        cleanup.steps.push_back([target] { ::umount2(target.constData(), MNT_DETACH); });
        QVERIFY2(::mount(nullptr, target.constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0,
                 qPrintable(mountError("remount read-only")));
        got = append(path, line);
        removeCause = [target] { QVERIFY(::umount2(target.constData(), 0) == 0); };
        break;
    }
    case HeldByAnother:
        holder.start(QStringLiteral(APPENDER), {QStringLiteral("hold"), path});
        QVERIFY(holder.waitForReadyRead(10000));
        QCOMPARE(holder.readLine().trimmed(), QByteArray("held"));
        QCOMPARE(textfile::readBytes(path), before); // readers are never refused
        got = append(path, line);
        removeCause = [&holder] {
            holder.closeWriteChannel();
            QVERIFY(holder.waitForFinished(10000));
        };
        break;
    case DiskFull: {
        QFile fill(filler);
        QVERIFY(fill.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'f');
        while (fill.write(block) == block.size()) {
        }
        fill.close();
        got = append(path, line);
        removeCause = [filler] { QVERIFY(QFile::remove(filler)); };
        break;
    }
    case FileSizeLimit:
        got = runAppender({QStringLiteral("--file-size-limit"), QString::number(before.size() + 10), QStringLiteral("append"), path, line});
        removeCause = [] {};
        break;
    }

    QCOMPARE(got, message);
    if (noFile)
        QVERIFY(!QFile::exists(path));
    else
        QCOMPARE(readAll(path), before);

    removeCause();
    QCOMPARE(byPupil ? appendAsPupil(path, line) : append(path, line), QString());
    QCOMPARE(readAll(path), before + textfile::encodeLine(line));
}

int main(int argc, char **argv)
{
    // Needs the right to mount (root often lacks it inside a container); without it the cases
    // that mount are skipped.
    privateMounts = ::unshare(CLONE_NEWNS) == 0 && ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    QCoreApplication app(argc, argv);
    TestResultsFile test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_results_file.moc"
