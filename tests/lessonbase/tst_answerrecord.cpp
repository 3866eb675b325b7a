// The answers record: written as one JSON line and read back the same (Cyrillic texts, times
// with their UTC offsets, every sound state, the name as typed beside the line's), lines that are no record of ours, and the append
// on real files, which never glues a record onto a last line without its line end.
#include "lessonbase/answerrecord.h"
#include "platform/ioerror.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QTest>

// Lets a whole record be a column of a test table, where Qt Test keeps values as QVariant.
Q_DECLARE_METATYPE(answers::Record)

namespace {

// Choices, hints, repeats and heart keep their defaults unless the caller sets them, so the sample
// also covers questions where nothing but the task, answer and sound was filled in.
answers::Question question(int task, const QString &answer, answers::SoundState sound)
{
    answers::Question q;
    q.taskNo = task;
    q.answer = answer;
    q.sound = sound;
    return q;
}

// A record of the kind the quiz writes, begun and ended in the zone given.
answers::Record sample(const QTimeZone &zone)
{
    answers::Record r;
    r.date = QStringLiteral("05.03.2004");
    r.time = QStringLiteral("9:07:03");
    // The quotes must be escaped in JSON and the comma must survive; roundTrip() looks for the
    // escaped form in the line.
    r.name = QStringLiteral("Алёна \"Петрова\", 5А");
    r.score = -15;
    r.lessonEntry = QStringLiteral("Урок 1: звуки «ш» и «щ»");
    r.lessonFolder = QStringLiteral("Уроки/Урок 1");
    r.taskCount = 12;
    // Ten tasks out of twelve, so the order is shorter than taskCount and neither can be worked
    // out from the other.
    r.order = {3, 1, 12, 7, 5, 9, 2, 11, 4, 8};
    r.began = QDateTime(QDate(2004, 3, 5), QTime(9, 5, 0), zone);
    r.ended = QDateTime(QDate(2004, 3, 5), QTime(9, 7, 3), zone);
    r.host = QStringLiteral("класс-3");
    r.programVersion = QStringLiteral("1.0");
    answers::Question first = question(3, QStringLiteral("щука"), answers::SoundState::Played);
    first.choices = {{4, false, 1830}, {3, true, 4021}};
    first.hints = 1;
    first.repeats = 2;
    first.heart = true;
    // A tab and a line feed inside an answer: written raw, the line feed would split the record
    // over two lines.
    answers::Question second = question(1, QStringLiteral("шар\tи\nмяч"), answers::SoundState::Missing);
    second.heart = false;
    // Together the four questions carry four different sound states, and heart set to true, set to
    // false and left at its default.
    r.questions = {first, second, question(12, {}, answers::SoundState::NoOutput),
                   question(7, QStringLiteral("7"), answers::SoundState::Unknown)};
    return r;
}

// A file that cannot be opened gives the same empty bytes as an empty one, so a comparison with
// expected content fails rather than passes.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Each test with a _data partner runs once per row of that table; the last one stands alone. Files
// are made in a temporary folder of the running test, so rows do not affect each other.
class TestAnswerRecord : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void notARecord_data();
    void notARecord();
    void append_data();
    void append();
    void failedAppendLeavesTheFile();
};

void TestAnswerRecord::roundTrip_data()
{
    QTest::addColumn<answers::Record>("record");
    QTest::addColumn<QString>("beganText"); // as it stands in the line

    QTest::newRow("Moscow, Cyrillic everywhere")
        << sample(QTimeZone(QByteArrayLiteral("Europe/Moscow"))) << QStringLiteral("2004-03-05T09:05:00+03:00");
    QTest::newRow("half-hour offset west of Greenwich")
        << sample(QTimeZone(-(3 * 3600 + 1800))) << QStringLiteral("2004-03-05T09:05:00-03:30");
    QTest::newRow("UTC") << sample(QTimeZone::utc()) << QStringLiteral("2004-03-05T09:05:00Z");
    answers::Record unfinished = sample(QTimeZone(5 * 3600));
    unfinished.finished = false;
    unfinished.questions.clear();
    QTest::newRow("unfinished, no question yet") << unfinished << QStringLiteral("2004-03-05T09:05:00+05:00");
    // The name as the result line holds it joins the line; the name as typed stands beside it.
    answers::Record typed = sample(QTimeZone::utc());
    typed.name = QStringLiteral("Zo? ?лия");
    typed.typed = QStringLiteral("Zoë Әлия");
    QTest::newRow("a name in another alphabet, also as typed") << typed << QStringLiteral("2004-03-05T09:05:00Z");
}

void TestAnswerRecord::roundTrip()
{
    QFETCH(answers::Record, record);
    QFETCH(QString, beganText);

    const QByteArray line = answers::toJsonLine(record);
    QVERIFY(line.endsWith('\n'));
    QCOMPARE(line.count('\n'), 1); // a line feed inside a text is escaped
    QVERIFY2(line.contains(QStringLiteral("\"began\":\"%1\"").arg(beganText).toUtf8()), line.constData());
    QVERIFY(line.contains(record.name.toUtf8().replace("\"", "\\\""))); // UTF-8 as it is, not \u escapes

    const std::optional<answers::Record> back = answers::parseRecord(line);
    QVERIFY(back);
    QCOMPARE(back->finished, record.finished);
    QCOMPARE(back->date, record.date);
    QCOMPARE(back->time, record.time);
    QCOMPARE(back->name, record.name);
    QCOMPARE(back->typed, record.typed);
    QCOMPARE(line.contains("\"typed\":"), !record.typed.isEmpty()); // only where it differs; older records lack it
    QCOMPARE(back->score, record.score);
    QCOMPARE(back->lessonEntry, record.lessonEntry);
    QCOMPARE(back->lessonFolder, record.lessonFolder);
    QCOMPARE(back->taskCount, record.taskCount);
    QCOMPARE(back->order, record.order);
    QCOMPARE(back->began, record.began);
    QCOMPARE(back->began.offsetFromUtc(), record.began.offsetFromUtc());
    QCOMPARE(back->ended, record.ended);
    QCOMPARE(back->host, record.host);
    QCOMPARE(back->programVersion, record.programVersion);
    QCOMPARE(back->questions.size(), record.questions.size());
    for (qsizetype i = 0; i < record.questions.size(); ++i) {
        const answers::Question &want = record.questions.at(i), &got = back->questions.at(i);
        QCOMPARE(got.taskNo, want.taskNo);
        QCOMPARE(got.answer, want.answer);
        QCOMPARE(got.choices.size(), want.choices.size());
        for (qsizetype k = 0; k < want.choices.size(); ++k) {
            QCOMPARE(got.choices.at(k).cell, want.choices.at(k).cell);
            QCOMPARE(got.choices.at(k).right, want.choices.at(k).right);
            QCOMPARE(got.choices.at(k).ms, want.choices.at(k).ms);
        }
        QCOMPARE(got.hints, want.hints);
        QCOMPARE(got.repeats, want.repeats);
        QCOMPARE(got.heart, want.heart);
        QCOMPARE(got.sound, want.sound);
    }
    // Read with its line end or without, and written again, the same line.
    QCOMPARE(answers::toJsonLine(*answers::parseRecord(line.chopped(1))), line);
}

void TestAnswerRecord::notARecord_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("empty") << QByteArray();
    // The first 80 bytes stop inside the object, before its closing brace.
    QTest::newRow("cut off") << answers::toJsonLine(sample(QTimeZone::utc())).left(80);
    QTest::newRow("a result line") << QByteArray("05.03.2004,9:07:03,\xd3\xf7\xe5\xed\xe8\xea-20  \xe1\xe0\xeb\xeb\xee\xe2.\r\n");
    QTest::newRow("an array") << QByteArray("[1,2]\n");
    // The version decides: a line of another version is refused whole, even where its fields have
    // familiar names.
    QTest::newRow("a later format") << QByteArray("{\"v\":2,\"finished\":true}\n");
    QTest::newRow("no version") << QByteArray("{\"finished\":true}\n");
    // Without the first line feed both objects stand on one line. The parser must refuse it, not
    // return the first record and silently drop the second.
    QTest::newRow("two records glued") << answers::toJsonLine(sample(QTimeZone::utc())).chopped(1)
                                              + answers::toJsonLine(sample(QTimeZone::utc()));
}

void TestAnswerRecord::notARecord()
{
    QFETCH(QByteArray, line);
    QVERIFY(!answers::parseRecord(line));
}

void TestAnswerRecord::append_data()
{
    QTest::addColumn<QByteArray>("before"); // null: no file
    QTest::addColumn<QByteArray>("between"); // what goes before the record

    // QByteArray() is null while QByteArray("") is only empty; append() tells the two rows apart
    // by isNull() and makes the file beforehand for the second one only.
    QTest::newRow("no file yet") << QByteArray() << QByteArray();
    QTest::newRow("an empty file") << QByteArray("") << QByteArray();
    const QByteArray earlier = answers::toJsonLine(sample(QTimeZone::utc()));
    QTest::newRow("after a whole record") << earlier << QByteArray();
    // The cut piece has no line feed, so one goes in before the new record. The piece itself stays
    // in the file as a line of its own.
    QTest::newRow("after a record cut short by a crash") << earlier.left(100) << QByteArray("\n");
    QTest::newRow("after a CR LF line") << QByteArray("{}\r\n") << QByteArray();
    // Only a line feed counts as a line end here, so a lone CR gets one and the file then holds
    // "{}" with CR LF.
    QTest::newRow("after a lone CR") << QByteArray("{}\r") << QByteArray("\n");
}

void TestAnswerRecord::append()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, between);

    QTemporaryDir base;
    const QString path = answers::filePath(base.path());
    QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("otvety.jsonl"));
    if (!before.isNull()) {
        // The file object lives in this block only, so the bytes are flushed and the file closed
        // before the append opens it.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(before);
    }
    answers::Record record = sample(QTimeZone(3 * 3600));
    answers::appendRecord(path, record);
    const QByteArray line = answers::toJsonLine(record);
    // Comparing the whole file shows that the earlier bytes are untouched, as well as that the
    // record was added.
    QCOMPARE(readAll(path), (before.isNull() ? QByteArray() : before) + between + line);
    // The next record follows on a line of its own, and both read back.
    record.score = 40;
    answers::appendRecord(path, record);
    const QList<QByteArray> lines = readAll(path).split('\n');
    // The text ends in a line feed, so split() gives an empty last piece and the two new records
    // are third and second from the end. With no file before, the pieces are record, record,
    // empty: indexes 0, 1 and 2.
    QCOMPARE(answers::parseRecord(lines.at(lines.size() - 3))->score, -15);
    QCOMPARE(answers::parseRecord(lines.at(lines.size() - 2))->score, 40);
    QVERIFY(lines.last().isEmpty());
}

void TestAnswerRecord::failedAppendLeavesTheFile()
{
    QTemporaryDir base;
    // A folder in the file's place: nothing can be written, and an error says so.
    QVERIFY(QDir(base.path()).mkdir(QStringLiteral("otvety.jsonl")));
    QVERIFY_THROWS_EXCEPTION(InOutError, answers::appendRecord(answers::filePath(base.path()), sample(QTimeZone::utc())));
    // The failed append must not have removed or replaced what stood at the path.
    QVERIFY(QFileInfo(answers::filePath(base.path())).isDir());
}

// Runs with a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TestAnswerRecord)
#include "tst_answerrecord.moc"
