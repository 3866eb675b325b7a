// The results file followed as it grows: lines read through the quiz's own reading rules (CR LF,
// a Ctrl-Z ending the text), a broken line kept in its place, only the new part read after an
// append by the quiz's own append code (also after a Ctrl-Z tail), an unfinished last line
// replaced once it is whole, a file written anew read anew, no interference with a writer, and a
// file read as it grows giving what the whole file gives.
#include "basefixture.h"
#include "lessonbase/resultline.h"
#include "platform/sharedfile.h"
#include "teacher/results/resultslog.h"

#include <QTest>

class TestResultsLog : public QObject
{
    Q_OBJECT
private slots:
    void readsLinesKeepsBrokenOnesStopsAtCtrlZ();
    void followsAppends();
    void unfinishedLineIsReplaced();
    void fileWrittenAnewIsReadAnew();
    void readingBesideAWriter();
    void grownReadsAsWhole_data();
    void grownReadsAsWhole();

private:
    QString m_path;
    QTemporaryDir m_dir;
    void init() { m_path = m_dir.filePath(QStringLiteral("rezultat.txt")); QFile::remove(m_path); }
};

namespace {
QStringList names(const ResultsLog &log)
{
    QStringList out;
    for (const results::ResultRecord &r : log.records())
        out.append(r.ok ? r.name : QStringLiteral("?") + r.line);
    return out;
}

} // namespace

void TestResultsLog::readsLinesKeepsBrokenOnesStopsAtCtrlZ()
{
    init();
    fixture::writeBytes(m_path, fixture::linesBytes({QStringLiteral("05.03.2004,9:07:03,Аня-20  баллов."), QStringLiteral("мусор"),
                                                     QStringLiteral("06.03.2004,9:07:03,Пётр, 5А--10  баллов.")})
                                    + "\x1a\x1a\x1a old editor's tail");
    ResultsLog log(m_dir.filePath(QStringLiteral("REZULTAT.TXT")));
    const ResultsLog::Update u = log.refresh();
    QVERIFY(u.changed);
    QCOMPARE(names(log), (QStringList{QStringLiteral("Аня"), QStringLiteral("?мусор"), QStringLiteral("Пётр, 5А")}));
    QCOMPARE(log.records().at(2).score, -10);
    QVERIFY(!log.refresh().changed);
}

void TestResultsLog::followsAppends()
{
    init();
    ResultsLog log(m_path);
    QVERIFY(!log.refresh().changed); // no file yet: nothing, no failure
    QVERIFY(log.records().isEmpty());

    results::appendResultLine(m_path, QStringLiteral("05.03.2004,9:07:03,Аня-20  баллов."));
    ResultsLog::Update u = log.refresh();
    QCOMPARE(u.kept, 0);
    QCOMPARE(names(log), QStringList{QStringLiteral("Аня")});

    // A Ctrl-Z left at the end is cut by the next append; the new line follows what was read.
    fixture::appendBytes(m_path, "\x1a");
    QVERIFY(!log.refresh().changed);
    results::appendResultLine(m_path, QStringLiteral("05.03.2004,9:08:03,Боря-40  баллов."));
    u = log.refresh();
    QVERIFY(u.changed);
    QCOMPARE(u.kept, 1);
    QCOMPARE(names(log), (QStringList{QStringLiteral("Аня"), QStringLiteral("Боря")}));
}

void TestResultsLog::unfinishedLineIsReplaced()
{
    init();
    ResultsLog log(m_path);
    fixture::writeBytes(m_path, textfile::encode(QStringLiteral("05.03.2004,9:07:03,Аня-20  баллов.\r")));
    log.refresh();
    QCOMPARE(names(log), QStringList{QStringLiteral("Аня")});
    fixture::appendBytes(m_path, "\n" + textfile::encode(QStringLiteral("05.03.2004,9:07:03,Боря-4")));
    log.refresh();
    QCOMPARE(names(log), (QStringList{QStringLiteral("Аня"), QStringLiteral("?05.03.2004,9:07:03,Боря-4")}));
    fixture::appendBytes(m_path, textfile::encode(QStringLiteral("0  баллов.\r\n")));
    const ResultsLog::Update u = log.refresh();
    QCOMPARE(u.kept, 1);
    QCOMPARE(names(log), (QStringList{QStringLiteral("Аня"), QStringLiteral("Боря")}));
    QCOMPARE(log.records().at(1).score, 40);
}

void TestResultsLog::fileWrittenAnewIsReadAnew()
{
    init();
    ResultsLog log(m_path);
    fixture::writeLines(m_path, {QStringLiteral("05.03.2004,9:07:03,Аня-20  баллов."), QStringLiteral("05.03.2004,9:07:03,Боря-20  баллов.")});
    log.refresh();
    // The same size and more, but other text: the teacher cleaned the file up in an editor.
    fixture::writeLines(m_path, {QStringLiteral("05.03.2004,9:07:03,Вика-20  баллов."), QStringLiteral("05.03.2004,9:07:03,Гоша-20  баллов."),
                                 QStringLiteral("05.03.2004,9:07:03,Даша-20  баллов.")});
    QCOMPARE(log.refresh().kept, 0);
    QCOMPARE(names(log), (QStringList{QStringLiteral("Вика"), QStringLiteral("Гоша"), QStringLiteral("Даша")}));
    fixture::writeLines(m_path, {QStringLiteral("05.03.2004,9:07:03,Ева-20  баллов.")});
    QCOMPARE(log.refresh().kept, 0);
    QCOMPARE(names(log), QStringList{QStringLiteral("Ева")});
    QVERIFY(QFile::remove(m_path));
    QVERIFY(log.refresh().changed);
    QVERIFY(log.records().isEmpty());
}

// A quiz holding the write lock does not stop the reading, and the reading leaves the file as it
// was: the writer's next append works.
void TestResultsLog::readingBesideAWriter()
{
    init();
    fixture::writeLines(m_path, {QStringLiteral("05.03.2004,9:07:03,Аня-20  баллов.")});
    const QByteArray before = textfile::readBytes(m_path);
    const QDateTime modified = QFileInfo(m_path).lastModified();
    ResultsLog log(m_path);
    {
        SharedFile writer = SharedFile::openForWriting(m_path, false);
        log.refresh();
        writer.appendAll(textfile::encodeLine(QStringLiteral("05.03.2004,9:07:03,Боря-20  баллов.")));
        log.refresh();
    }
    QCOMPARE(names(log), (QStringList{QStringLiteral("Аня"), QStringLiteral("Боря")}));
    QCOMPARE(textfile::readBytes(m_path).left(before.size()), before);
    QVERIFY(QFileInfo(m_path).lastModified() >= modified);
    results::appendResultLine(m_path, QStringLiteral("05.03.2004,9:07:03,Вика-20  баллов."));
    log.refresh();
    QCOMPARE(log.records().size(), 3);
}

// A file read as it grows, cut anywhere (in a CR LF, in a line, after a Ctrl-Z), gives the lines
// the whole file gives: an LF that starts a line stays the line's, a long line keeps the same
// start, a Ctrl-Z line is found as the same line.
void TestResultsLog::grownReadsAsWhole_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray ann = textfile::encode(QStringLiteral("05.03.2004,9:07:03,Аня-20  баллов."));
    QTest::newRow("a line starting with an LF after a CR LF") << ann + "\r\n\n\n" + ann + "\r\n" + ann + "\r\n";
    QTest::newRow("CRs alone, CR LF, LFs alone") << "a\r\rb\r\n\nc\n\r\n\r" + ann;
    QTest::newRow("a Ctrl-Z inside a line") << ann + "\r\n" + QByteArray(300, 'x') + "\x1a" + QByteArray(200, 'y') + "\r\n" + ann + "\r\n";
    QTest::newRow("a line longer than any the quiz writes")
        << ann + "\r\n" + QByteArray(3 * ResultsLog::maxLineBytes, 'z') + "\r\n" + ann;
}

void TestResultsLog::grownReadsAsWhole()
{
    QFETCH(QByteArray, bytes);
    init();
    fixture::writeBytes(m_path, bytes);
    ResultsLog whole(m_path);
    whole.refresh();
    QStringList want;
    for (const results::ResultRecord &r : whole.records())
        want.append(r.line);
    for (const results::ResultRecord &r : whole.records())
        QVERIFY(r.line.size() <= ResultsLog::maxLineBytes);
    for (qsizetype cut = 1; cut < bytes.size(); cut += std::max<qsizetype>(1, bytes.size() / 97)) {
        fixture::writeBytes(m_path, bytes.first(cut));
        ResultsLog grown(m_path);
        grown.refresh();
        fixture::appendBytes(m_path, bytes.sliced(cut));
        grown.refresh();
        QStringList got;
        for (const results::ResultRecord &r : grown.records())
            got.append(r.line);
        QCOMPARE(got, want);
        QCOMPARE(grown.ctrlZLine(), whole.ctrlZLine());
    }
}

QTEST_GUILESS_MAIN(TestResultsLog)
#include "tst_resultslog.moc"
