// The results file with other programs at the same moment: one holding it for a moment, a
// classroom appending together, two accounts making the file together, and what an append costs
// on a large file.
#include "resultsfiletools.h"

#include "platform/textfile.h"

#include "lessonbase/answerrecord.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// How many programs wait for a flock on `path`.
int waitersAt(const QString &path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray inode = ':' + QByteArray::number(quint64(st.st_ino)) + ' ';
    int waiting = 0;
    for (const QByteArray &line : locks.readAll().split('\n'))
        waiting += line.contains("-> FLOCK") && line.contains(inode);
    return waiting;
}

} // namespace

class TestResultsWriters : public QObject
{
    Q_OBJECT

private slots:
    void briefLockIsWaitedFor();
    void writersAtTheSameMoment();
    void twoAccountsMakeTheFileTogether_data();
    void twoAccountsMakeTheFileTogether();
    void costDoesNotGrowWithTheFile();
};

// Another program holding the file for a moment does not cost the pupil an error box: the writer
// waits and then writes its line once.
void TestResultsWriters::briefLockIsWaitedFor()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rezultat.txt"));
    QVERIFY(writeAll(path, "first\r\n"));
    QProcess holder;
    holder.start(QStringLiteral(APPENDER), {QStringLiteral("hold"), path, QStringLiteral("500")});
    QVERIFY(holder.waitForReadyRead(10000));
    QCOMPARE(holder.readLine().trimmed(), QByteArray("held"));

    QElapsedTimer clock;
    clock.start();
    QCOMPARE(append(path, QStringLiteral("A")), QString());
    QVERIFY2(clock.elapsed() > 200, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(holder.waitForFinished(10000));
    QCOMPARE(readAll(path), QByteArray("first\r\nA\r\n"));
}

// A classroom sharing one folder: twenty programs append fifty lines each at once, through the
// program's own append; none of them gets an error, and every line arrives once and whole.
void TestResultsWriters::writersAtTheSameMoment()
{
    constexpr int writers = 20, lines = 50;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rezultat.txt"));
    QVERIFY(writeAll(path, "first\r\n"));

    std::vector<std::unique_ptr<QProcess>> processes;
    for (int w = 0; w < writers; ++w) {
        processes.push_back(std::make_unique<QProcess>());
        processes.back()->start(QStringLiteral(APPENDER), {QStringLiteral("append"), path, QStringLiteral("writer %1 line ").arg(w),
                                                           QString::number(lines)});
    }
    for (auto &process : processes) {
        QVERIFY(process->waitForFinished(120000));
        QCOMPARE(process->readAllStandardOutput(), QByteArray());
        QCOMPARE(process->exitCode(), 0);
    }

    const QStringList got = textfile::readLines(path);
    QCOMPARE(got.size(), 1 + writers * lines);
    QCOMPARE(got.first(), QStringLiteral("first"));
    // every line whole, ended by CR LF, and each writer's lines in the order it wrote them
    QCOMPARE(readAll(path), (got.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
    for (int w = 0; w < writers; ++w) {
        qsizetype previous = 0;
        for (int i = 0; i < lines; ++i) {
            const qsizetype at = got.indexOf(QStringLiteral("writer %1 line %2").arg(w).arg(i));
            QVERIFY2(at > previous, qPrintable(QStringLiteral("writer %1 line %2").arg(w).arg(i)));
            previous = at;
        }
    }
}

// Two pupils of different accounts (umask 022) end their exercise at the same moment on a fresh
// folder: neither is refused, whichever of them makes the file, and the file has the folder's
// access. Both programs wait at a barrier the test opens once both are started, a hundred times.
void TestResultsWriters::twoAccountsMakeTheFileTogether_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("name");
    QTest::newRow("results file") << QStringLiteral("append") << QStringLiteral("rezultat.txt");
    QTest::newRow("answers file") << QStringLiteral("record") << QString::fromUtf16(answers::fileName);
}

void TestResultsWriters::twoAccountsMakeTheFileTogether()
{
    if (::geteuid() != 0)
        QSKIP("needs root to run the two writers as two accounts");
    QFETCH(QString, mode);
    QFETCH(QString, name);
    constexpr int rounds = 100;
    const QStringList users = {QStringLiteral("65534"), QStringLiteral("65533")};
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QString barrier = dir.filePath(QStringLiteral("barrier"));
    QVERIFY(writeAll(barrier, {}));
    QCOMPARE(::chmod(QFile::encodeName(barrier).constData(), 0644), 0);

    int refused = 0, lines = 0, otherMode = 0;
    for (int round = 0; round < rounds; ++round) {
        const QString folder = dir.filePath(QString::number(round));
        QVERIFY(QDir().mkdir(folder));
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
        const QString path = QDir(folder).filePath(name);

        const int gate = ::open(QFile::encodeName(barrier).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(gate >= 0 && ::flock(gate, LOCK_EX) == 0);
        std::vector<std::unique_ptr<QProcess>> pupils;
        for (const QString &user : users) {
            pupils.push_back(std::make_unique<QProcess>());
            pupils.back()->start(QStringLiteral(APPENDER), {QStringLiteral("--as"), user, QStringLiteral("--barrier"), barrier,
                                                            mode, path, QStringLiteral("pupil ") + user});
            QVERIFY(pupils.back()->waitForStarted());
        }
        // Both wait at the barrier: their requests stand in the kernel's lock table.
        QTRY_COMPARE_WITH_TIMEOUT(waitersAt(barrier), 2, 10000);
        ::close(gate);
        for (auto &pupil : pupils) {
            QVERIFY(pupil->waitForFinished(30000));
            const QByteArray out = pupil->readAllStandardOutput();
            if (pupil->exitCode() != 0) {
                ++refused;
                qWarning("round %d: %s", round, out.constData());
            }
        }
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
        if ((st.st_mode & 07777) != 0666)
            ++otherMode;
        lines += int(readAll(path).count('\n'));
        // nothing left behind under a scratch name
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{name});
    }
    qInfo("%d rounds: %d lines, %d writers refused, %d files of another mode", rounds, lines, refused, otherMode);
    QCOMPARE(refused, 0);
    QCOMPARE(lines, 2 * rounds);
    QCOMPARE(otherMode, 0);
}

// Only the last bytes are read and only the new line is written, so a 50 MB file appends about
// as fast as a small one. The first append to each is left out: it also flushes the file's
// freshly written bytes to the disk.
void TestResultsWriters::costDoesNotGrowWithTheFile()
{
    QTemporaryDir dir;
    const QString small = dir.filePath(QStringLiteral("small.txt"));
    const QString large = dir.filePath(QStringLiteral("large.txt"));
    QVERIFY(writeAll(small, "05.03.2004,9:07:03,Ученик-150  баллов.\r\n"));
    {
        QFile file(large);
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QByteArray chunk = textfile::encodeLine(QStringLiteral("05.03.2004,9:07:03,Ученик-150  баллов.")).repeated(26000);
        while (file.size() < 50 * 1000 * 1000)
            QCOMPARE(file.write(chunk), chunk.size());
    }
    const qint64 largeSize = QFileInfo(large).size();
    results::appendResultLine(small, QStringLiteral("warm"));
    results::appendResultLine(large, QStringLiteral("warm"));

    constexpr int rounds = 21;
    QList<qint64> smallTimes, largeTimes;
    for (int i = 0; i < rounds; ++i) {
        for (const QString &path : {small, large}) {
            QElapsedTimer timer;
            timer.start();
            results::appendResultLine(path, QStringLiteral("line %1").arg(i));
            (path == small ? smallTimes : largeTimes).append(timer.nsecsElapsed());
        }
    }
    std::sort(smallTimes.begin(), smallTimes.end());
    std::sort(largeTimes.begin(), largeTimes.end());
    const qint64 smallMedian = smallTimes.at(rounds / 2), largeMedian = largeTimes.at(rounds / 2);
    qInfo("median append: %.3f ms to a small file, %.3f ms to a %lld-byte file", smallMedian / 1e6, largeMedian / 1e6,
          largeSize);
    // reading the whole 50 MB alone takes several times the bound
    QVERIFY2(largeMedian < 3 * smallMedian + 2000000, "an append to a large file is slower than to a small one");

    QByteArray appended = "warm\r\n";
    for (int i = 0; i < rounds; ++i)
        appended += QByteArray("line ") + QByteArray::number(i) + "\r\n";
    QFile file(large);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.size(), largeSize + appended.size());
    QVERIFY(file.seek(largeSize - 2));
    QCOMPARE(file.readAll(), "\r\n" + appended);
}

QTEST_GUILESS_MAIN(TestResultsWriters)
#include "tst_results_writers.moc"
