// The results file with other programs at the same moment: one holding it for a moment, a
// classroom appending together, and what an append costs on a large file.
#include "resultsfiletools.h"

#include "platform/textfile.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>
#include <vector>

class TestResultsWriters : public QObject
{
    Q_OBJECT

private slots:
    void briefLockIsWaitedFor();
    void writersAtTheSameMoment();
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
