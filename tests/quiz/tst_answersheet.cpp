// The answers record of one exercise without a window: a scripted exercise on a clock that moves
// only when told, then the record read back from the base folder's answers file. Each row says
// what its questions must hold; the record's own fields are checked against the result line.
#include "fakes.h"
#include "lessonbase/answerrecord.h"
#include "lessonbase/resultline.h"
#include "lessonfixture.h"
#include "platform/displaytext.h"
#include "platform/ioerror.h"
#include "quiz/exercise/exercise.h"

#include <QCoreApplication>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

namespace {

// Plays scripted exercises and checks the record each one leaves in the answers file. Run sets up
// a base folder, a lesson and fake random and clock sources; play turns step words into calls on
// the exercise, and records and resultFile read back what reached the disk. Within a script time
// passes only in a wait step, so the milliseconds in the expected texts are exact. The one draw
// value here serves for all ten draws: 3.5 / 11 times 11 is 3.5, cut to task 3.
const QList<double> third = {3.5 / 11}; // with ten tasks: task 3 every time

// The same settings must write the result line and parse it back. The slashes in the pattern stand
// for the separator, so 5 March 2004 is 05.03.2004.
regional::RegionalSettings russianDates()
{
    regional::RegionalSettings settings;
    settings.shortDate = QStringLiteral("dd/MM/yyyy");
    settings.dateSeparator = QStringLiteral(".");
    return settings;
}

// A base folder with the lesson "Уроки/L" of `tasks` tasks, loaded by `pupil`.
struct Run
{
    QTemporaryDir base;
    FakeSeams fakes;
    // Declared after fakes because members are built in order and the exercise is given
    // fakes.random and fakes.clock; they also outlive it, as destruction runs the other way.
    Exercise exercise{fakes.random, fakes.clock};

    Run(int tasks, const QList<double> &randoms, const QString &pupil = QStringLiteral("Алёна"),
        const QString &entry = QStringLiteral("Урок первый"))
    {
        writeLesson(base.path(), QStringLiteral("Уроки/L"), tasks);
        fakes.random.values = randoms;
        exercise.load(pupil, base.path());
        exercise.loadLesson(QDir(base.path()).filePath(QStringLiteral("Уроки/L")), entry);
    }

    // Steps: "begin", "next", "judge N", "hint", "repeat", "sound played|missing|no-output" (what
    // the window's golos returned for the question's sound), "wait N" (the clock moves N ms),
    // "finish", "leave" (the window is closed).
    void play(const QStringList &steps)
    {
        const QHash<QString, SoundOutcome> outcomes{{"played", SoundOutcome::Played},
                                                    {"missing", SoundOutcome::Missing},
                                                    {"no-output", SoundOutcome::NoOutput}};
        for (const QString &step : steps) {
            const QString word = step.section(QLatin1Char(' '), 0, 0), arg = step.section(QLatin1Char(' '), 1);
            if (word == "begin")
                exercise.begin();
            else if (word == "next")
                exercise.next();
            else if (word == "judge")
                exercise.judge(arg.toInt());
            else if (word == "hint")
                exercise.hint();
            else if (word == "repeat")
                exercise.repeat();
            else if (word == "sound")
                exercise.soundStarted(outcomes.value(arg));
            else if (word == "wait")
                fakes.clock.time = fakes.clock.time.addMSecs(arg.toInt());
            else if (word == "finish")
                exercise.finish(russianDates());
            else if (word == "leave")
                exercise.leave(russianDates());
            else
                qFatal("unknown step %s", qPrintable(step));
        }
    }

    // A file that cannot be opened gives the same empty bytes as an empty one, which is how
    // records ends up empty when nothing was written.
    QByteArray answersFile() const
    {
        QFile file(answers::filePath(base.path()));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Returns the records in file order. A line that does not parse stops the program with qFatal,
    // as QVERIFY returns without a value and cannot be used in a method that returns a list.
    QList<answers::Record> records() const
    {
        QList<answers::Record> out;
        for (const QByteArray &line : answersFile().split('\n')) {
            if (line.isEmpty())
                continue;
            const std::optional<answers::Record> r = answers::parseRecord(line);
            if (!r)
                qFatal("not a record: %s", line.constData());
            out.append(*r);
        }
        return out;
    }

    // Decoded as Windows-1251 and with its line end still on; empty when there is no file to open.
    QString resultFile() const
    {
        QFile file(results::filePath(base.path()));
        return file.open(QIODevice::ReadOnly) ? textfile::decode(file.readAll()) : QString();
    }
};

// "task answer | cell±ms ... | hints repeats heart sound": + right, - wrong.
QString describe(const answers::Question &q)
{
    // Each choice brings its own leading space, so a question without choices reads "| |" and one
    // with them "| 4-1500 3+2500 |".
    QString choices;
    for (const answers::Choice &c : q.choices)
        choices += QStringLiteral(" %1%2%3").arg(c.cell).arg(c.right ? '+' : '-').arg(c.ms);
    return QStringLiteral("%1 %2 |%3 | h%4 r%5 %6 %7")
        .arg(q.taskNo)
        .arg(q.answer, choices)
        .arg(q.hints)
        .arg(q.repeats)
        .arg(q.heart ? "heart" : "no-heart", answers::soundStateName(q.sound));
}

// Ten Next steps after Begin reach the tenth and last question; one more Next passes the end.
QStringList tenNext()
{
    return QStringList(10, QStringLiteral("next"));
}

} // namespace

class TestAnswers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QCoreApplication::setApplicationVersion(QStringLiteral("7.3")); }
    void questions_data();
    void questions();
    void finishedRecordJoinsTheResultLine();
    void closed_data();
    void closed();
    void recordWaitsForTheResultLine();
    void longLessonStaysSmall();
};

void TestAnswers::questions_data()
{
    QTest::addColumn<QStringList>("steps"); // then the window is closed
    QTest::addColumn<QStringList>("questions");

    // The 300 ms before the sound do not count: cell 4 is judged at 1500 and cell 3 at 1500 + 1000
    // = 2500.
    QTest::newRow("wrong then right: ms from the sound's start, heart shown")
        << QStringList{"begin", "next", "wait 300", "sound played", "wait 1500", "judge 4", "wait 1000", "judge 3"}
        << QStringList{"3 слово3 | 4-1500 3+2500 | h0 r0 heart played"};
    QTest::newRow("a last wrong choice hides the heart again")
        << QStringList{"begin", "next", "sound played", "judge 3", "wait 200", "judge 8"}
        << QStringList{"3 слово3 | 3+0 8-200 | h0 r0 no-heart played"};
    // The second question's time runs on from its first sound through both repeats: 900 + 100 =
    // 1000. The two hints stay with the first question.
    QTest::newRow("hints and repeats count in their own question; a repeat does not restart the time")
        << QStringList{"begin", "next", "sound played", "hint", "hint", "next", "sound played", "wait 900",
                       "repeat", "sound played", "wait 100", "repeat", "sound played", "judge 3"}
        << QStringList{"3 слово3 | | h2 r0 no-heart played", "3 слово3 | 3+1000 | h0 r2 heart played"};
    QTest::newRow("a missing sound; a repeat that is heard makes it heard")
        << QStringList{"begin", "next", "sound missing", "next", "sound missing", "repeat", "sound played"}
        << QStringList{"3 слово3 | | h0 r0 no-heart missing", "3 слово3 | | h0 r1 no-heart played"};
    QTest::newRow("no output stays when the repeat is not heard either")
        << QStringList{"begin", "next", "sound no-output", "repeat", "sound missing"}
        << QStringList{"3 слово3 | | h0 r1 no-heart no-output"};
    QTest::newRow("an untouched question; without a sound the time counts from Next")
        << QStringList{"begin", "next", "next", "wait 700", "judge 5"}
        << QStringList{"3 слово3 | | h0 r0 no-heart unknown", "3 слово3 | 5-700 | h0 r0 no-heart unknown"};
    QTest::newRow("choices and hints before Begin, between Begin and Next: no question's")
        << QStringList{"judge 3", "hint", "begin", "judge 3", "hint", "repeat", "sound played", "next"}
        << QStringList{"3 слово3 | | h0 r0 no-heart unknown"};
    // Ten Next steps open the ten questions and the eleventh passes the end, so the right choice,
    // the hint and the sound after it must not land on the tenth.
    QStringList pastTheEnd = QStringList{"begin"} + tenNext() + QStringList{"next", "judge 3", "hint", "sound played"};
    QTest::newRow("after the end: nothing more counts")
        << pastTheEnd << QStringList(10, QStringLiteral("3 слово3 | | h0 r0 no-heart unknown"));
}

void TestAnswers::questions()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, questions);

    Run run(10, third);
    // Closing an exercise that has not been finished writes its record, so the added leave makes
    // each row's questions readable from the file.
    run.play(steps + QStringList{"leave"});
    const QList<answers::Record> records = run.records();
    QCOMPARE(records.size(), 1);
    QStringList got;
    for (const answers::Question &q : records.first().questions)
        got << describe(q);
    QCOMPARE(got, questions);
}

void TestAnswers::finishedRecordJoinsTheResultLine()
{
    // Twelve tasks: ten different ones drawn.
    const QList<double> randoms = {3.5 / 13, 1.5 / 13, 12.5 / 13, 7.5 / 13, 5.5 / 13, 9.5 / 13, 2.5 / 13, 11.5 / 13,
                                   4.5 / 13, 8.5 / 13};
    const QString entry = QStringLiteral("Урок: ") + QString(400, QChar(u'ж'));
    Run run(12, randoms, QStringLiteral("Пётр, 5А"), entry);
    // Set after Run has loaded the lesson and before Begin, whose moment the record must show as
    // its start.
    run.fakes.clock.time = QDateTime(QDate(2004, 3, 5), QTime(9, 7, 3), QTimeZone(3 * 3600));
    // Whole seconds: the record keeps its times to the second.
    run.play({"begin", "next", "sound played", "wait 1000", "judge 3", "wait 60000"});
    // With the Next above this makes eleven: nine more questions, then the end.
    run.play(tenNext());
    run.play({"finish", "leave"});

    const QList<answers::Record> records = run.records();
    QCOMPARE(records.size(), 1); // closing after the end adds nothing
    const answers::Record &r = records.first();
    // chopped(2) takes off the CR LF, since the parser is given a line without its end.
    const results::ResultRecord line = results::parseResultLine(run.resultFile().chopped(2), russianDates());
    QVERIFY(line.ok);
    QVERIFY(r.finished);
    QCOMPARE(r.version, answers::formatVersion);
    QCOMPARE(r.date, line.dateText);
    QCOMPARE(r.time, line.timeText);
    QCOMPARE(r.name, QStringLiteral("Пётр, 5А"));
    QCOMPARE(r.name, line.name);
    QCOMPARE(r.score, 20);
    QCOMPARE(r.score, line.score);
    QCOMPARE(r.lessonEntry, displaytext::cut(entry)); // as the lesson list showed it
    QCOMPARE(r.lessonFolder, QStringLiteral("Уроки/L"));
    QCOMPARE(r.taskCount, 12);
    // Each random number times 13, cut to a whole number, is a task: 3.5 gives 3, 12.5 gives 12.
    // The halves keep the products away from the borders, and as no task repeats, none is drawn
    // again.
    QCOMPARE(r.order, (QList<int>{3, 1, 12, 7, 5, 9, 2, 11, 4, 8}));
    QCOMPARE(r.questions.size(), 10);
    for (int k = 0; k < 10; ++k)
        QCOMPARE(r.questions.at(k).taskNo, r.order.at(k));
    QCOMPARE(r.began, QDateTime(QDate(2004, 3, 5), QTime(9, 7, 3), QTimeZone(3 * 3600)));
    QCOMPARE(r.ended, r.began.addSecs(61));
    // Checked apart because two QDateTime values are equal when they name the same instant,
    // whatever their offsets.
    QCOMPARE(r.ended.offsetFromUtc(), 3 * 3600);
    QCOMPARE(r.host, QSysInfo::machineHostName());
    QCOMPARE(r.programVersion, QStringLiteral("7.3"));
    // Writing the parsed record again must give the file byte for byte, so nothing the file holds
    // may be lost on the way through parseRecord.
    QCOMPARE(answers::toJsonLine(r), run.answersFile());
}

void TestAnswers::closed_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QList<bool>>("records"); // each record's "finished", in the file's order

    QTest::newRow("before Begin: nothing") << QStringList{"next", "judge 3", "leave"} << QList<bool>{};
    QTest::newRow("after Begin: one unfinished record")
        << QStringList{"begin", "next", "judge 3", "hint", "wait 5000", "leave"} << QList<bool>{false};
    QTest::newRow("closed twice: still one") << QStringList{"begin", "leave", "leave"} << QList<bool>{false};
    QTest::newRow("the end, then closed: one finished record")
        << (QStringList{"begin"} + tenNext() + QStringList{"next", "finish", "leave"}) << QList<bool>{true};
}

void TestAnswers::closed()
{
    QFETCH(QStringList, steps);
    QFETCH(QList<bool>, records);

    Run run(10, third);
    const QDateTime start = run.fakes.clock.time;
    run.play(steps);
    QList<bool> finished;
    for (const answers::Record &r : run.records())
        finished << r.finished;
    QCOMPARE(finished, records);
    // Only a finished exercise leaves a result line. value(0, false) covers the row without
    // records.
    QCOMPARE(run.resultFile().isEmpty(), !records.value(0, false));
    if (records == QList<bool>{false}) {
        // The moment it was left and the score so far, as a result line would have them.
        const answers::Record r = run.records().first();
        const QDateTime left = run.fakes.clock.time;
        QCOMPARE(r.date, regional::formatDate(left.date(), russianDates()));
        QCOMPARE(r.time, regional::formatTime(left.time(), russianDates()));
        QCOMPARE(r.name, QStringLiteral("Алёна"));
        QCOMPARE(r.score, run.exercise.bank());
        QCOMPARE(r.began, start);
        QCOMPARE(r.ended, left);
    }
}

// A result line that cannot be written leaves no record either; the retry writes both, once.
void TestAnswers::recordWaitsForTheResultLine()
{
    Run run(10, third);
    const QString results = results::filePath(run.base.path());
    // A folder under the result file's name makes opening that file fail, without relying on
    // access rights.
    QVERIFY(QDir().mkdir(results));
    run.play(QStringList{"begin"} + tenNext() + QStringList{"next"});
    QVERIFY_THROWS_EXCEPTION(InOutError, run.exercise.finish(russianDates()));
    // The answers file must not even exist, so the result line has to be written first; otherwise
    // the retry below could add a second record.
    QVERIFY(!QFile::exists(answers::filePath(run.base.path())));
    QVERIFY(QDir().rmdir(results));
    run.play({"finish", "leave"});
    QVERIFY(!run.resultFile().isEmpty());
    QCOMPARE(run.records().size(), 1);
    QVERIFY(run.records().first().finished);
}

// The longest lesson and answers a cell can only show the start of: a few kilobytes.
void TestAnswers::longLessonStaysSmall()
{
    QList<double> randoms;
    // For 35 tasks the draw multiplies by 36, giving 1.5, 4.5 and so on up to 28.5: tasks 1, 4 up
    // to 28, with no repeats.
    for (int k = 0; k < 10; ++k)
        randoms << (3 * k + 1.5) / 36;
    Run run(35, randoms);
    for (int n = 1; n <= 35; ++n)
        writeLines(QDir(run.base.path()).filePath(QStringLiteral("Уроки/L/%1.txt").arg(n)), {QString(5000, QChar(u'щ'))});
    // The constructor already loaded the short lesson; loading again picks up the rewritten files
    // and the long entry.
    run.exercise.loadLesson(QDir(run.base.path()).filePath(QStringLiteral("Уроки/L")), QString(100000, QChar(u'м')));
    QStringList steps{"begin"};
    for (int q = 0; q < 10; ++q)
        steps << "next" << "sound played" << "judge 1" << "judge 2" << "hint" << "repeat" << "sound played";
    run.play(steps + QStringList{"next", "finish"});
    const QByteArray file = run.answersFile();
    QCOMPARE(run.records().first().questions.size(), 10);
    // Ten answers of 5000 letters and an entry of 100000 would pass this limit of 16384 bytes at
    // even one byte a letter, so the record must hold cut texts.
    QVERIFY2(file.size() < 16 * 1024, QByteArray::number(file.size()).constData());
}

QTEST_GUILESS_MAIN(TestAnswers)
#include "tst_answersheet.moc"
