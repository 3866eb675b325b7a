// The answers file beside the results file, without a window: records joined to result lines
// (exact fields, duplicates in one second in order, unfinished exercises apart), the figures per
// question of one lesson, lines that are not records counted, and the file followed as it grows (a half-written last line
// waits), also through the results table and its filter.
#include "answersfixture.h"
#include "basefixture.h"
#include "lessonbase/resultline.h"
#include "teacher/results/answersjoin.h"
#include "teacher/results/answerslog.h"
#include "teacher/results/questionstats.h"
#include "teacher/results/resultsmodel.h"

#include <QSignalSpy>
#include <QTest>

using answers::SoundState;

class TestAnswers : public QObject
{
    Q_OBJECT
private slots:
    void join_data();
    void join();
    void questionFigures_data();
    void questionFigures();
    void confusionsNamedByTheLesson_data();
    void confusionsNamedByTheLesson();
    void skipsWhatIsNotARecord_data();
    void skipsWhatIsNotARecord();
    void followsTheFile();
    void largeFileKeepsItsOrder();
    void tableFollowsBothFiles();
    void largeFileIsReadBehindTheTable();
    void readingBehindIsGivenUp();
};

namespace {

QList<results::ResultRecord> parsedLines(const QStringList &lines)
{
    QList<results::ResultRecord> out;
    for (const QString &line : lines)
        out.append(results::parseResultLine(line));
    return out;
}

// Records given as "date|time|name|score" and, for an unfinished one, "|unfinished".
QList<answers::Record> recordsOf(const QStringList &keys)
{
    QList<answers::Record> out;
    for (const QString &key : keys) {
        const QStringList f = key.split(QLatin1Char('|'));
        out.append(fixture::record(f.at(0), f.at(1), f.at(2), f.at(3).toInt(), QStringLiteral("Урок"), f.size() < 5));
    }
    return out;
}


} // namespace

void TestAnswers::join_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("records");
    QTest::addColumn<QList<int>>("lineRecord");
    QTest::addColumn<QList<int>>("unfinished");

    const QString ann = QStringLiteral("05.03.2004,9:07:03,Аня-20  баллов.");
    QTest::newRow("exact match, records in another order")
        << QStringList{ann, QStringLiteral("05.03.2004,9:08:00,Боря-40  баллов.")}
        << QStringList{QStringLiteral("05.03.2004|9:08:00|Боря|40"), QStringLiteral("05.03.2004|9:07:03|Аня|20")}
        << QList<int>{1, 0} << QList<int>{};
    // Each of the four fields must be as written: a zero-padded hour, a name's letter case, a
    // score or a date that differ are another exercise.
    QTest::newRow("near misses are no match")
        << QStringList{ann, ann, ann, ann}
        << QStringList{QStringLiteral("05.03.2004|09:07:03|Аня|20"), QStringLiteral("05.03.2004|9:07:03|аня|20"),
                       QStringLiteral("05.03.2004|9:07:03|Аня|0"), QStringLiteral("5.3.2004|9:07:03|Аня|20")}
        << QList<int>{-1, -1, -1, -1} << QList<int>{};
    QTest::newRow("names with commas and hyphens, negative score")
        << QStringList{QStringLiteral("06.03.2004,9:07:03,Пётр, 5А--10  баллов."), QStringLiteral("06.03.2004,9:07:04,Анна-Мария-0  баллов.")}
        << QStringList{QStringLiteral("06.03.2004|9:07:04|Анна-Мария|0"), QStringLiteral("06.03.2004|9:07:03|Пётр, 5А|-10")}
        << QList<int>{1, 0} << QList<int>{};
    QTest::newRow("lines without records, records without lines, a broken line")
        << QStringList{ann, QStringLiteral("мусор"), QStringLiteral("05.03.2004,9:09:00,Вика-60  баллов.")}
        << QStringList{QStringLiteral("01.01.2004|8:00:00|Гоша|20"), QStringLiteral("05.03.2004|9:07:03|Аня|20")}
        << QList<int>{1, -1, -1} << QList<int>{};
    QTest::newRow("duplicates in one second pair in order, the extra line has none")
        << QStringList{ann, ann, ann}
        << QStringList{QStringLiteral("05.03.2004|9:07:03|Аня|20"), QStringLiteral("05.03.2004|9:07:03|Аня|20")}
        << QList<int>{0, 1, -1} << QList<int>{};
    QTest::newRow("an unfinished exercise with a line's key takes no line")
        << QStringList{ann}
        << QStringList{QStringLiteral("05.03.2004|9:07:03|Аня|20|unfinished"), QStringLiteral("05.03.2004|9:07:03|Аня|20"),
                       QStringLiteral("05.03.2004|9:20:00|Аня|-20|unfinished")}
        << QList<int>{1} << QList<int>{0, 2};
}

void TestAnswers::join()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, records);
    QFETCH(QList<int>, lineRecord);
    QFETCH(QList<int>, unfinished);
    const QList<results::ResultRecord> allLines = parsedLines(lines);
    const QList<answers::Record> allRecords = recordsOf(records);
    const answersjoin::Join j = answersjoin::join(allLines, allRecords);
    QCOMPARE(j.lineRecord, lineRecord);
    QCOMPARE(j.unfinished, unfinished);

    // Followed as the files grow: every line ahead of the records, then the records one at a
    // time; or a line and a record at a time. The same pairs.
    for (const bool linesAhead : {true, false}) {
        answersjoin::Joiner joiner;
        QList<results::ResultRecord> someLines;
        QList<answers::Record> someRecords;
        if (linesAhead)
            joiner.addLines(someLines = allLines);
        for (qsizetype i = 0; i < std::max(allLines.size(), allRecords.size()); ++i) {
            if (i < allRecords.size())
                someRecords.append(allRecords.at(i));
            joiner.addRecords(someRecords);
            if (i < allLines.size() && !linesAhead)
                someLines.append(allLines.at(i));
            joiner.addLines(someLines);
        }
        QCOMPARE(joiner.lineRecord(), lineRecord);
        QCOMPARE(joiner.unfinished(), unfinished);
    }
}

void TestAnswers::questionFigures_data()
{
    QTest::addColumn<int>("place");
    QTest::addColumn<QStringList>("row");
    // Hardest first: task 9 never found, 5 and 3 by their share, then 8.
    QTest::newRow("never found: no time, confused with a task's answer")
        << 0 << QStringList{"9", "лиса", "1", "0 %", "1,0", "0", "—", "путают с «мышь»", "0"};
    QTest::newRow("confused with a cell no record names, silent once")
        << 1 << QStringList{"5", "собака", "3", "33 %", "0,7", "2", "3,0 с", "ячейка 7", "1"};
    QTest::newRow("median of three, the first right choice counts")
        << 2 << QStringList{"3", "кошка", "3", "67 %", "0,3", "1", "2,5 с", "путают с «собака»", "1"};
    QTest::newRow("always right") << 3 << QStringList{"8", "мышь", "1", "100 %", "0,0", "0", "1,2 с", "", "0"};
}

void TestAnswers::questionFigures()
{
    QFETCH(int, place);
    QFETCH(QStringList, row);
    using fixture::question;
    answers::Record a = fixture::record("05.03.2004", "9:00:00", "Аня", 20);
    a.questions = {question(3, "кошка", {"5-1000", "3+3000", "3+3500"}, 1), question(5, "собака", {"5+2000"})};
    answers::Record b = fixture::record("05.03.2004", "9:10:00", "Боря", 0);
    b.questions = {question(3, "кошка", {"3+1000"}, 0, SoundState::Missing),
                   question(5, "собака", {"7-500", "7-800", "5+4000"}, 2, SoundState::NoOutput), question(8, "мышь", {"8+1200"})};
    answers::Record c = fixture::record("05.03.2004", "9:20:00", "Вика", 40);
    c.questions = {question(3, "кошка", {"3+2500"}), question(5, "собака", {}), question(9, "лиса", {"8-700"})};

    const QList<questionstats::TaskFigures> figures = questionstats::taskFigures({&a, &b, &c});
    QCOMPARE(figures.size(), 4);
    QCOMPARE(questionstats::rowTexts(figures.at(place)), row);
}

// The wrong cell chosen most is named by the text the lesson's grid had in it, read from the
// lesson folder the records name, also when that cell's task was never asked; "ячейка N" only for
// a cell that showed nothing or a lesson that is gone. The grid is read once per refresh of the
// page: a task file changed meanwhile shows from the next refresh on.
void TestAnswers::confusionsNamedByTheLesson_data()
{
    QTest::addColumn<QString>("folder"); // as the records name it
    QTest::addColumn<QString>("wrongCell");
    QTest::addColumn<QString>("confused");

    QTest::newRow("a task never asked") << QStringLiteral("Уроки/Звуки") << QStringLiteral("7") << QStringLiteral("путают с «кот7»");
    QTest::newRow("a task also asked") << QStringLiteral("Уроки/Звуки") << QStringLiteral("2") << QStringLiteral("путают с «кот2»");
    QTest::newRow("folder named in another letter case, with backslashes")
        << QStringLiteral("уроки\\ЗВУКИ") << QStringLiteral("7") << QStringLiteral("путают с «кот7»");
    QTest::newRow("a cell past the lesson's tasks shows nothing") << QStringLiteral("Уроки/Звуки") << QStringLiteral("30") << QStringLiteral("ячейка 30");
    QTest::newRow("the lesson gone: the asked task's answer") << QStringLiteral("Уроки/Нет") << QStringLiteral("2") << QStringLiteral("путают с «слово2»");
    QTest::newRow("the lesson gone, the task never asked") << QStringLiteral("Уроки/Нет") << QStringLiteral("7") << QStringLiteral("ячейка 7");
    QTest::newRow("a folder outside the base folder is not read")
        << QStringLiteral("../outside") << QStringLiteral("7") << QStringLiteral("ячейка 7");
}

void TestAnswers::confusionsNamedByTheLesson()
{
    QFETCH(QString, folder);
    QFETCH(QString, wrongCell);
    QFETCH(QString, confused);
    QTemporaryDir root;
    const QString base = QDir(root.path()).filePath(QStringLiteral("base"));
    for (int n = 1; n <= 10; ++n) {
        fixture::writeLines(QDir(base).filePath(QStringLiteral("Уроки/Звуки/%1.txt").arg(n)), {QStringLiteral("вопрос"), QStringLiteral("кот%1").arg(n)});
        fixture::writeLines(QDir(root.path()).filePath(QStringLiteral("outside/%1.txt").arg(n)), {QStringLiteral("чужое%1").arg(n)});
    }
    fixture::writeLines(results::filePath(base), {QStringLiteral("05.03.2004,9:07:03,Аня-20  баллов.")});
    answers::Record r = fixture::record("05.03.2004", "9:07:03", "Аня", 20);
    r.lessonFolder = folder;
    r.questions = {fixture::question(1, "слово1", {wrongCell + QStringLiteral("-900"), wrongCell + QStringLiteral("-950"), "1+2000"}),
                   fixture::question(2, "слово2", {"2+1000"})};
    fixture::writeBytes(answers::filePath(base), fixture::jsonLines({r}));

    ResultsModel model;
    model.setFile(results::filePath(base), {}, answers::filePath(base));
    QVERIFY(model.answers(0));
    const QList<const answers::Record *> records{model.answers(0)};
    auto confusionOfTask1 = [&] {
        const QList<questionstats::TaskFigures> figures = model.taskFigures(records);
        const auto task = std::find_if(figures.begin(), figures.end(), [](const auto &f) { return f.taskNo == 1; });
        return task == figures.end() ? QString() : questionstats::confusedText(*task);
    };
    QCOMPARE(confusionOfTask1(), confused);

    if (!confused.contains(QStringLiteral("кот7")))
        return;
    fixture::writeLines(QDir(base).filePath(QStringLiteral("Уроки/Звуки/7.txt")), {QStringLiteral("вопрос"), QStringLiteral("кит")});
    QCOMPARE(confusionOfTask1(), confused); // read once: the same until the page reads its files again
    model.refresh();
    QCOMPARE(confusionOfTask1(), QStringLiteral("путают с «кит»"));
}

void TestAnswers::skipsWhatIsNotARecord_data()
{
    QTest::addColumn<QByteArray>("bad");
    QTest::newRow("broken JSON") << QByteArray("{\"v\":1,\"date\":");
    QTest::newRow("another format version") << QByteArray("{\"v\":2,\"date\":\"05.03.2004\"}");
    QTest::newRow("not an object") << QByteArray("[1,2,3]");
    QTest::newRow("binary junk") << QByteArray("\x00\xff\xfe junk", 9);
}

void TestAnswers::skipsWhatIsNotARecord()
{
    QFETCH(QByteArray, bad);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("otvety.jsonl"));
    const QList<answers::Record> good = recordsOf({QStringLiteral("05.03.2004|9:07:03|Аня|20"), QStringLiteral("05.03.2004|9:08:00|Боря|40")});
    fixture::writeBytes(path, answers::toJsonLine(good.at(0)) + bad + "\n\n" + answers::toJsonLine(good.at(1)));
    AnswersLog log(path);
    QVERIFY(log.refresh().changed);
    QCOMPARE(log.records().size(), 2);
    QCOMPARE(log.records().at(1).name, QStringLiteral("Боря"));
    QCOMPARE(log.skipped(), 1);
}

void TestAnswers::followsTheFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("otvety.jsonl"));
    AnswersLog log(dir.filePath(QStringLiteral("OTVETY.JSONL")));
    QVERIFY(!log.refresh().changed); // no file yet
    const QList<answers::Record> r = recordsOf({QStringLiteral("05.03.2004|9:07:03|Аня|20"), QStringLiteral("05.03.2004|9:08:00|Боря|40"),
                                                QStringLiteral("05.03.2004|9:09:00|Вика|60")});
    answers::appendRecord(path, r.at(0));
    QCOMPARE(log.refresh().kept, 0);
    QCOMPARE(log.records().size(), 1);

    // The quiz has written half of the next line: it is not read until its line end comes.
    const QByteArray second = answers::toJsonLine(r.at(1));
    fixture::appendBytes(path, second.left(30));
    QVERIFY(!log.refresh().changed);
    QCOMPARE(log.skipped(), 0);
    fixture::appendBytes(path, second.mid(30));
    AnswersLog::Update u = log.refresh();
    QVERIFY(u.changed);
    QCOMPARE(u.kept, 1);
    QCOMPARE(log.records().at(1).name, QStringLiteral("Боря"));

    // Written anew (the teacher cleared it): read from the start.
    fixture::writeBytes(path, fixture::jsonLines({r.at(2), r.at(0)}));
    u = log.refresh();
    QCOMPARE(u.kept, 0);
    QCOMPARE(log.records().first().name, QStringLiteral("Вика"));
    QVERIFY(QFile::remove(path));
    QVERIFY(log.refresh().changed);
    QVERIFY(log.records().isEmpty());
}

// A file of several megabytes is read in blocks, each parsed in two halves at once: the records
// still come in file order, and a broken line anywhere is counted once.
void TestAnswers::largeFileKeepsItsOrder()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("otvety.jsonl"));
    const int count = 3500;
    QByteArray bytes;
    for (int i = 0; i < count; ++i) {
        answers::Record r = fixture::record("05.03.2004", "9:07:03", QString::number(i), i);
        for (int q = 1; q <= 10; ++q)
            r.questions.append(fixture::question(q, QStringLiteral("слово%1").arg(q), {"3-900", QStringLiteral("%1+2000").arg(q)}));
        bytes += answers::toJsonLine(r);
        if (i == count * 3 / 4)
            bytes += "{broken\n";
    }
    QVERIFY(bytes.size() > 5 * 1024 * 1024);
    fixture::writeBytes(path, bytes);
    AnswersLog log(path);
    log.refresh();
    QCOMPARE(log.records().size(), count);
    QCOMPARE(log.skipped(), 1);
    for (int i = 0; i < count; ++i)
        QCOMPARE(log.records().at(i).score, i);
}

// The table shows a line at once, its lesson once its record comes, the unfinished exercises when
// asked for; what comes later is inserted, the rows already there are not reset.
void TestAnswers::tableFollowsBothFiles()
{
    QTemporaryDir dir;
    const QString lines = results::filePath(dir.path()), records = answers::filePath(dir.path());
    results::appendResultLine(lines, QStringLiteral("05.03.2004,9:07:03,Аня-20  баллов."));
    answers::appendRecord(records, fixture::record("05.03.2004", "9:07:03", "Аня", 20, QStringLiteral("Звери")));
    answers::appendRecord(records, fixture::record("05.03.2004", "9:08:00", "Гоша", 0, QStringLiteral("Цвета"), false));
    ResultsModel model;
    model.setFile(lines, {}, records);
    ResultsFilter filter(&model);
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.cellText(0, ResultsModel::LessonColumn), QStringLiteral("Звери"));
    QVERIFY(model.isUnfinished(1));
    QCOMPARE(filter.rowCount(), 1);
    filter.setShowUnfinished(true);
    QCOMPARE(filter.rowCount(), 2);
    QCOMPARE(model.lessons(), (QStringList{QStringLiteral("Звери"), QStringLiteral("Цвета")}));

    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    results::appendResultLine(lines, QStringLiteral("05.03.2004,9:10:00,Боря-40  баллов."));
    QVERIFY(model.refresh());
    QCOMPARE(model.cellText(1, ResultsModel::PupilColumn), QStringLiteral("Боря"));
    QCOMPARE(model.cellText(1, ResultsModel::LessonColumn), QStringLiteral("—"));
    QVERIFY(model.isUnfinished(2));
    answers::appendRecord(records, fixture::record("05.03.2004", "9:10:00", "Боря", 40, QStringLiteral("Звери")));
    QVERIFY(model.refresh());
    QCOMPARE(model.cellText(1, ResultsModel::LessonColumn), QStringLiteral("Звери"));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.first().at(0).toModelIndex().row(), 1);
    answers::appendRecord(records, fixture::record("05.03.2004", "9:30:00", "Вика", 20, QStringLiteral("Звери"), false));
    QVERIFY(model.refresh());
    QCOMPARE(model.rowCount(), 4);
    QCOMPARE(resets.size(), 0);

    filter.setLesson(QStringLiteral("Звери"));
    QCOMPARE(filter.rowCount(), 3);
    filter.setShowUnfinished(false);
    QCOMPARE(filter.rowCount(), 2);
}

namespace {

// A results file of `count` lines and an answers file of a record for each, large enough to be
// read behind the table.
void writeLargeBase(const QString &lines, const QString &records, int count)
{
    QByteArray text, json;
    for (int i = 0; i < count; ++i) {
        const QString time = QStringLiteral("%1:%2:00").arg(8 + i / 60).arg(i % 60, 2, 10, QLatin1Char('0'));
        text += QStringLiteral("05.03.2004,%1,Ученик%2-%3  баллов.\r\n").arg(time).arg(i).arg(i).toUtf8();
        answers::Record r = fixture::record("05.03.2004", time, QStringLiteral("Ученик%1").arg(i), i, i % 2 ? QStringLiteral("Звери") : QStringLiteral("Цвета"));
        for (int q = 1; q <= 10; ++q)
            r.questions.append(fixture::question(q, QStringLiteral("слово%1").arg(q), {"3-900", QStringLiteral("%1+2000").arg(q)}));
        json += answers::toJsonLine(r);
    }
    fixture::writeBytes(lines, text);
    fixture::writeBytes(records, json);
    QVERIFY(json.size() >= ResultsModel::readBehindFrom);
}

} // namespace

// A large answers file: the rows show at once with "…" for their lesson, the reading's progress is
// told, a line added meanwhile shows too, and then every row has its lesson without a reset.
void TestAnswers::largeFileIsReadBehindTheTable()
{
    QTemporaryDir dir;
    const QString lines = results::filePath(dir.path()), records = answers::filePath(dir.path());
    const int count = 800;
    writeLargeBase(lines, records, count);
    ResultsModel model;
    QSignalSpy read(&model, &ResultsModel::answersRead);
    QSignalSpy progress(&model, &ResultsModel::answersProgress);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    model.setFile(lines, {}, records);
    QVERIFY(model.readingAnswers());
    QCOMPARE(model.rowCount(), count);
    QCOMPARE(model.cellText(0, ResultsModel::LessonColumn), QStringLiteral("…"));
    QCOMPARE(model.cellText(1, ResultsModel::PupilColumn), QStringLiteral("Ученик1"));

    results::appendResultLine(lines, QStringLiteral("06.03.2004,9:00:00,Новенький-20  баллов."));
    answers::appendRecord(records, fixture::record("06.03.2004", "9:00:00", "Новенький", 20, QStringLiteral("Семья")));
    QVERIFY(model.refresh());
    QCOMPARE(model.rowCount(), count + 1);

    QVERIFY(read.wait(20000));
    QVERIFY(!model.readingAnswers());
    QVERIFY(!progress.isEmpty());
    QCOMPARE(progress.last().at(0).toInt(), 100);
    QCOMPARE(model.cellText(0, ResultsModel::LessonColumn), QStringLiteral("Цвета"));
    QCOMPARE(model.cellText(count - 1, ResultsModel::LessonColumn), QStringLiteral("Звери"));
    QCOMPARE(model.answers(count - 1)->questions.size(), 10);
    model.refresh(); // what came while it was read
    QCOMPARE(model.cellText(count, ResultsModel::LessonColumn), QStringLiteral("Семья"));
    QCOMPARE(read.size(), 1);
    QCOMPARE(resets.size(), 1); // the one of setFile
}

// Another base chosen, or the table closed, while a large file is read: the old reading never
// reaches the rows, and nothing waits for more than a block of it.
void TestAnswers::readingBehindIsGivenUp()
{
    QTemporaryDir dir;
    const QString lines = results::filePath(dir.path()), records = answers::filePath(dir.path());
    writeLargeBase(lines, records, 800);
    QTemporaryDir small;
    results::appendResultLine(results::filePath(small.path()), QStringLiteral("05.03.2004,9:07:03,Аня-20  баллов."));
    answers::appendRecord(answers::filePath(small.path()), fixture::record("05.03.2004", "9:07:03", "Аня", 20, QStringLiteral("Птицы")));

    ResultsModel model;
    QSignalSpy read(&model, &ResultsModel::answersRead);
    model.setFile(lines, {}, records);
    QVERIFY(model.readingAnswers());
    model.setFile(results::filePath(small.path()), {}, answers::filePath(small.path()));
    QVERIFY(!model.readingAnswers());
    QCOMPARE(model.cellText(0, ResultsModel::LessonColumn), QStringLiteral("Птицы"));
    QTest::qWait(300);
    QCOMPARE(read.size(), 0);
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.cellText(0, ResultsModel::LessonColumn), QStringLiteral("Птицы"));

    QElapsedTimer gone;
    gone.start();
    {
        ResultsModel closed;
        closed.setFile(lines, {}, records);
        QVERIFY(closed.readingAnswers());
    }
    QVERIFY2(gone.elapsed() < 2000, qPrintable(QString::number(gone.elapsed())));
}

QTEST_GUILESS_MAIN(TestAnswers)
#include "tst_answersjoin.moc"
