// One exercise without a window, step by step: each row is a lesson size, the draw's random
// numbers and a list of steps, and says what the score, the question and the last step's outcome
// must be. The end and its result line run on real files, and so does the lesson's announcement
// to the teacher's editor.
#include "fakes.h"
#include "lessonfixture.h"
#include "quiz/exercise/exercise.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <thread>

class TestExercise : public QObject
{
    Q_OBJECT

private slots:
    void steps_data();
    void steps();
    void finishAppendsTheLine();
    void lessonShownIsAnnounced();
    void renumberingWaitedFor();
};

// Steps: "begin", "next", "judge N" (the cell with number N), "hint", "load" (Load again).
void TestExercise::steps_data()
{
    QTest::addColumn<int>("tasks");
    QTest::addColumn<QList<double>>("randoms");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("bank");
    QTest::addColumn<int>("questionNo");
    QTest::addColumn<QString>("outcome"); // the last judgement "right/wrong heart caption", or the hint's text

    const QList<double> third = {3.5 / 11}; // with ten tasks: task 3 every time
    // 20 - 10 + 20 is 30: a right choice does not close the question, and each further choice
    // counts again.
    QTest::newRow("right, wrong, right in one question: +30, heart shown")
        << 10 << third << QStringList{"begin", "next", "judge 3", "judge 6", "judge 3"} << 30 << 1
        << "right 1 МОЛОДЕЦ !";
    // The heart number is the question's own, here 2, for a wrong choice as well as a right one.
    QTest::newRow("wrong hides the question's heart")
        << 10 << third << QStringList{"begin", "next", "next", "judge 4"} << -10 << 2 << "wrong 2 ВНИМАТЕЛЬНЕЙ !";
    QTest::newRow("before the first question every cell is wrong")
        << 10 << third << QStringList{"judge 1"} << -10 << 0 << "wrong 0 ВНИМАТЕЛЬНЕЙ !";
    // Begin has already drawn task 3 for the first question, but no question is open yet, so cell
    // 3 still counts as wrong.
    QTest::newRow("after Begin, before Next: still wrong")
        << 10 << third << QStringList{"begin", "judge 3"} << -10 << 0 << "wrong 0 ВНИМАТЕЛЬНЕЙ !";
    // The hint costs 5 each time it is asked for, also within one question.
    QTest::newRow("two hints in one question: -10, the answer's text")
        << 10 << third << QStringList{"begin", "next", "hint", "hint"} << -10 << 1 << "слово3";
    QTest::newRow("a hint before any question gives task 1's text")
        << 10 << third << QStringList{"hint"} << -5 << 0 << "слово1";
    // The eleventh "next" ends the questions, yet cell 3 is still judged against the last task.
    // Heart 0 and an empty caption tell the window to show nothing, hence the space at the end of
    // the expected text.
    QTest::newRow("right after the end: the score changes, nothing shows")
        << 10 << third
        << QStringList{"begin", "next", "next", "next", "next", "next", "next", "next", "next", "next", "next",
                       "next", "judge 3"}
        << 20 << 11 << "right 0 ";
    // The score was -15 before the load. The outcome is still the earlier hint's text because
    // "load" does not set it.
    QTest::newRow("Load sets the score back to 0")
        << 10 << third << QStringList{"judge 1", "hint", "load"} << 0 << 0 << "слово1";
    // With no tasks the factor is 1, so 0.9 and 0.5 both give 0, made 1.
    QTest::newRow("a lesson of no task asks task 1 ten times")
        << 0 << QList<double>{0.9, 0.5} << QStringList{"begin", "next", "judge 1"} << 20 << 1 << "right 1 МОЛОДЕЦ !";
    // 35.5 / 36 * 36 is 35.5, so task 35 comes first. The other values give nine different tasks,
    // 3 to 32, so nothing is drawn again.
    QTest::newRow("task 35 has the last cell")
        << 35 << QList<double>{35.5 / 36, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9}
        << QStringList{"begin", "next", "judge 35"} << 20 << 1 << "right 1 МОЛОДЕЦ !";
}

void TestExercise::steps()
{
    QFETCH(int, tasks);
    QFETCH(QList<double>, randoms);
    QFETCH(QStringList, steps);
    QFETCH(int, bank);
    QFETCH(int, questionNo);
    QFETCH(QString, outcome);

    QTemporaryDir base;
    writeLesson(base.path(), "L", tasks);
    FakeSeams fakes;
    fakes.random.values = randoms;
    Exercise e(fakes.random, fakes.clock);
    e.load(QStringLiteral("Ученик"), base.path());
    // loadLesson returns the number of tasks it found, 0 for an empty lesson.
    QCOMPARE(e.loadLesson(QDir(base.path()).filePath("L")), tasks);

    // Keeps the latest judgement or hint; the other steps leave it as it is.
    QString last;
    for (const QString &step : steps) {
        if (step == "begin") {
            e.begin();
        } else if (step == "next") {
            const Exercise::Question q = e.next();
            // At the end there is no task to look up: the order has ten places, and question 11
            // would fall outside it.
            if (!q.ended) {
                QCOMPARE(q.taskNo, QString::number(e.order(e.questionNo())));
                QCOMPARE(q.sound, QDir(base.path()).filePath("L/" + q.taskNo + ".wav"));
                QCOMPARE(q.picture, QDir(base.path()).filePath("L/" + q.taskNo + ".bmp"));
            }
            QCOMPARE(q.ended, e.questionNo() >= 11);
        } else if (step.startsWith("judge ")) {
            const Exercise::Judgement j = e.judge(step.mid(6).toInt());
            last = QStringLiteral("%1 %2 %3").arg(j.right ? "right" : "wrong").arg(j.heart).arg(j.caption);
            // The sounds of the judgement come from the base folder itself, those of the question
            // from the lesson's folder.
            QCOMPARE(j.sound, QDir(base.path()).filePath(j.right ? "da.wav" : "net.wav"));
        } else if (step == "hint") {
            last = e.hint();
        } else if (step == "load") {
            e.load(QString(), base.path());
        }
    }
    QCOMPARE(e.bank(), bank);
    QCOMPARE(e.questionNo(), questionNo);
    QCOMPARE(last, outcome);
}

void TestExercise::finishAppendsTheLine()
{
    QTemporaryDir base;
    writeLesson(base.path(), "L", 10);
    FakeSeams fakes;
    Exercise e(fakes.random, fakes.clock);
    e.load(QString(), base.path());
    e.loadLesson(QDir(base.path()).filePath("L"));
    e.begin();
    // No question is open, so all three cells are wrong whatever was drawn: -30. It also shows
    // that finish() does not need the ten questions to have been asked.
    e.judge(7);
    e.judge(8);
    e.judge(9);
    regional::RegionalSettings settings;
    settings.shortDate = QStringLiteral("dd/MM/yyyy");
    settings.dateSeparator = QStringLiteral(".");
    QCOMPARE(e.finish(settings), QStringLiteral("Вы  набрали  -30  баллов !"));
    // The empty name given to load() has become the default one, the same as in the line.
    QCOMPARE(e.pupilName(), QStringLiteral("Неизвестный"));
    QFile file(QDir(base.path()).filePath("rezultat.txt"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The date and time are the fake clock's starting moment, which no step here moves. The whole
    // file is compared, so the line end "\r\n" counts too.
    QCOMPARE(textfile::decode(file.readAll()), QStringLiteral("05.03.2004,9:07:03,Неизвестный--30  баллов.\r\n"));
}

namespace {
bool played(const QString &lessonDir)
{
    return !lessonplay::holdForEditing(lessonDir).claim.free();
}
} // namespace

// From Show task on, the lesson is announced, whatever the letter case of its menu line; showing
// another lesson, or a folder with no task, ends that; so does the end of the exercise object
// (the program).
void TestExercise::lessonShownIsAnnounced()
{
    QTemporaryDir base;
    writeLesson(base.path(), "Животные", 3);
    writeLesson(base.path(), "Птицы", 3);
    QDir(base.path()).mkdir(QStringLiteral("Пусто"));
    const QString animals = QDir(base.path()).filePath(QStringLiteral("Животные"));
    const QString birds = QDir(base.path()).filePath(QStringLiteral("Птицы"));
    FakeSeams fakes;
    auto e = std::make_unique<Exercise>(fakes.random, fakes.clock);
    e->load(QString(), base.path());
    QVERIFY(!played(animals));
    QCOMPARE(e->loadLesson(QDir(base.path()).filePath(QStringLiteral("животные")), QStringLiteral("животные")), 3);
    QVERIFY(played(animals));
    QVERIFY(!played(birds));
    e->begin();
    e->next();
    QVERIFY(played(animals));
    QCOMPARE(e->loadLesson(birds), 3);
    QVERIFY(!played(animals));
    QVERIFY(played(birds));
    QCOMPARE(e->loadLesson(QDir(base.path()).filePath(QStringLiteral("Пусто"))), 0);
    QVERIFY(!played(birds));
    e->loadLesson(birds);
    e.reset();
    QVERIFY(!played(birds));
}

// Show task while the editor renumbers the lesson waits until it is done and reads the new order
// whole, never the old order with the new files under it.
void TestExercise::renumberingWaitedFor()
{
    QTemporaryDir base;
    writeLesson(base.path(), "L", 3, QStringLiteral("старое"));
    writeLesson(base.path(), "M", 3);
    const QString lessonDir = QDir(base.path()).filePath("L");
    // A quiz has shown a lesson here before: the lock file is there to hold.
    lessonplay::announce(QDir(base.path()).filePath("M"), 0);
    auto editing = std::make_unique<lessonplay::EditHold>(lessonplay::holdForEditing(lessonDir));
    QVERIFY(editing->claim.held());

    FakeSeams fakes;
    Exercise e(fakes.random, fakes.clock);
    e.load(QString(), base.path());
    qint64 waited = 0;
    std::thread quiz([&] {
        QElapsedTimer clock;
        clock.start();
        e.loadLesson(lessonDir);
        waited = clock.elapsed();
    });
    QTest::qSleep(300);
    writeLesson(base.path(), "L", 3, QStringLiteral("новое"));
    editing.reset();
    quiz.join();
    QVERIFY2(waited >= 250, qPrintable(QString::number(waited)));
    QCOMPARE(e.taskText()[1], QStringLiteral("новое1"));
    QCOMPARE(e.taskText()[3], QStringLiteral("новое3"));
    QVERIFY(played(lessonDir));
}

QTEST_GUILESS_MAIN(TestExercise)
#include "tst_exercise.moc"
