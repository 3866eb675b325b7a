// The exercise's logic without files: the draws, and the result and score lines under a range of
// regional settings.
#include "fakes.h"
#include "lessonbase/resultline.h"
#include "quiz/exercise/exercise.h"

#include <QSet>
#include <QTest>

using regional::RegionalSettings;
using Order = std::array<int, 10>;

// Checks the orders of ten tasks that Do9 and Do10 draw, and the exact wording of the result and
// score lines. The table-driven draw tests feed SequenceRandom fixed values, which it starts over
// when they run out, and compare the numbers drawn and the reseeds; one test uses the real
// clock-seeded source and checks shares instead. The line tests compare whole strings, so double
// spaces and separators count. A table column can hold only a type known to Qt's metatype system,
// hence these declarations.
Q_DECLARE_METATYPE(RegionalSettings)
Q_DECLARE_METATYPE(Order)

class TestDrawAndLine : public QObject
{
    Q_OBJECT

private slots:
    void drawNumber_data();
    void drawNumber();
    void draws_data();
    void draws();
    void realRandomFollowsTheDistribution();
    void resultLine_data();
    void resultLine();
    void scoreLine_data();
    void scoreLine();
};

// The expected number is r times n + 1, cut to a whole number, with 0 made 1: for n 10, 0.18 gives
// 1.98 and so 1, while 0.19 gives 2.09 and so 2. Several values sit close to such borders.
void TestDrawAndLine::drawNumber_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<double>("r");
    QTest::addColumn<int>("expected");

    QTest::newRow("n 0, r 0") << 0 << 0.0 << 1;
    QTest::newRow("n 0, r near 1") << 0 << 0.999 << 1;
    // with n = 10, [0, 1/11) gives 0 (made 1) and [1/11, 2/11) gives 1: twice the share for 1
    QTest::newRow("n 10, first eleventh") << 10 << 0.05 << 1;
    QTest::newRow("n 10, second eleventh, low") << 10 << 0.1 << 1;
    QTest::newRow("n 10, second eleventh, high") << 10 << 0.18 << 1;
    QTest::newRow("n 10, third eleventh") << 10 << 0.19 << 2;
    QTest::newRow("n 10, last") << 10 << 0.9999 << 10;
    QTest::newRow("n 11, first twelfth") << 11 << 0.08 << 1;
    QTest::newRow("n 11, second twelfth") << 11 << 0.16 << 1;
    QTest::newRow("n 11, third twelfth") << 11 << 0.17 << 2;
    QTest::newRow("n 11, middle") << 11 << 0.5 << 6;
    QTest::newRow("n 11, last") << 11 << 0.99 << 11;
}

void TestDrawAndLine::drawNumber()
{
    QFETCH(int, n);
    QFETCH(double, r);
    QFETCH(int, expected);
    SequenceRandom random({r});
    QCOMPARE(exercise::drawNumber(random, n), expected);
    // A single draw must leave the seed alone; Do9 and Do10 reseed, once for the whole order of
    // ten.
    QCOMPARE(random.reseeds, 0);
}

void TestDrawAndLine::draws_data()
{
    QTest::addColumn<bool>("distinct"); // Do10 rather than Do9
    QTest::addColumn<int>("n");
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<Order>("expected");
    QTest::addColumn<int>("used"); // random numbers taken

    const QList<double> tenths = {0.0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9};
    QTest::newRow("Do9, no tasks: all 1") << false << 0 << tenths << Order{1, 1, 1, 1, 1, 1, 1, 1, 1, 1} << 10;
    // Five values serve ten draws, so the list is gone through twice: 0.5 times 11 is 5.5 and
    // gives 5, 0.05 and 0.1 both give 1, and 0.95 gives 10.
    QTest::newRow("Do9, 10 tasks, repeats kept") << false << 10 << QList<double>{0.5, 0.5, 0.05, 0.1, 0.95}
                                                << Order{5, 5, 1, 1, 10, 5, 5, 1, 1, 10} << 10;
    QTest::newRow("Do10, 11 tasks, in order") << true << 11 << QList<double>{0.99, 0.9, 0.8, 0.7, 0.6, 0.5, 0.4, 0.3, 0.2, 0.1}
                                              << Order{11, 10, 9, 8, 7, 6, 4, 3, 2, 1} << 10;
    // 0.5 -> 6 twice, 0.0 -> 1 and 0.1 -> 1: the second of each is thrown away
    QTest::newRow("Do10, 11 tasks, repeats skipped")
        << true << 11 << QList<double>{0.5, 0.5, 0.0, 0.1, 0.2, 0.5, 0.3, 0.4, 0.6, 0.7, 0.8, 0.9, 0.99}
        << Order{6, 1, 2, 3, 4, 7, 8, 9, 10, 11} << 13;
    // The factor is 37, so 0.95 gives 35 twice. The second is thrown away, which makes eleven
    // numbers for ten tasks and leaves the last value untouched.
    QTest::newRow("Do10, 36 tasks") << true << 36 << QList<double>{0.95, 0.95, 0.01, 0.5, 0.25, 0.75, 0.6, 0.4, 0.3, 0.2, 0.1, 0.05}
                                    << Order{35, 1, 18, 9, 27, 22, 14, 11, 7, 3} << 11;
    // called by mistake for a short lesson, it must still end: it draws as Do9 does
    QTest::newRow("Do10, 5 tasks") << true << 5 << QList<double>{0.5} << Order{3, 3, 3, 3, 3, 3, 3, 3, 3, 3} << 10;
}

void TestDrawAndLine::draws()
{
    QFETCH(bool, distinct);
    QFETCH(int, n);
    QFETCH(QList<double>, values);
    QFETCH(Order, expected);
    QFETCH(int, used);
    SequenceRandom random(values);
    const Order order = distinct ? exercise::Do10(random, n) : exercise::Do9(random, n);
    QCOMPARE(order, expected);
    QCOMPARE(random.reseeds, 1);
    QCOMPARE(random.at, used);
}

void TestDrawAndLine::realRandomFollowsTheDistribution()
{
    ClockSeededRandom random;
    constexpr int n = 4, draws = 10000;
    // One slot for each possible number plus slot 0, which stays unused so that a task number is
    // its own index.
    QList<int> counts(n + 1, 0);
    for (int i = 0; i < draws / 10; ++i)
        for (int x : exercise::Do9(random, n)) {
            QVERIFY(x >= 1 && x <= n);
            ++counts[x];
        }
    // 1 takes two fifths, each other number one fifth; the bounds are about seven deviations wide
    QVERIFY2(qAbs(counts[1] / double(draws) - 0.4) < 0.035, qPrintable(QString::number(counts[1])));
    for (int x = 2; x <= n; ++x)
        QVERIFY2(qAbs(counts[x] / double(draws) - 0.2) < 0.03, qPrintable(QString::number(counts[x])));

    // Each draw reseeds from the clock, so two draws of a long lesson differ.
    const Order first = exercise::Do10(random, 1000);
    // Gives the clock time to move, as a seed taken at the same moment would repeat the first
    // order.
    QTest::qSleep(2);
    const Order second = exercise::Do10(random, 1000);
    QVERIFY(first != second);
    QCOMPARE(QSet<int>(first.begin(), first.end()).size(), 10);
}

void TestDrawAndLine::resultLine_data()
{
    QTest::addColumn<RegionalSettings>("settings");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("bank");
    QTest::addColumn<QString>("expected");

    const QTime evening(21, 7, 3), morning(9, 7, 3);
    RegionalSettings russian; // dd.MM.yyyy, 24 hours, no leading zero
    russian.shortDate = QStringLiteral("dd/MM/yyyy");
    russian.dateSeparator = QStringLiteral(".");
    RegionalSettings american;
    american.shortDate = QStringLiteral("M/d/yy");
    american.dateSeparator = QStringLiteral("/");
    american.twelveHour = true;
    // Copied after american is filled in, so it keeps the date pattern and the twelve hours and
    // changes just the AM/PM texts and their place.
    RegionalSettings amPmFirst = american;
    amPmFirst.amPmBefore = true;
    amPmFirst.amText = QStringLiteral("上午");
    amPmFirst.pmText = QStringLiteral("下午");
    RegionalSettings iso;
    iso.shortDate = QStringLiteral("yyyy/MM/dd");
    iso.dateSeparator = QStringLiteral("-");
    iso.timeSeparator = QStringLiteral(".");
    iso.hourLeadingZero = true;
    RegionalSettings literal; // a quoted "/" and letters stay text
    literal.shortDate = QStringLiteral("d/M/yyyy' d/M'");
    // The separator may be longer than one character: the unquoted slashes become a dot and a
    // space and the quoted one stays, giving 5. 3. 2004 d/M.
    literal.dateSeparator = QStringLiteral(". ");

    QTest::newRow("dd.MM.yyyy, 24 hours") << russian << morning << "Ученик" << 150 << "05.03.2004,9:07:03,Ученик-150  баллов.";
    QTest::newRow("24 hours, evening") << russian << evening << "Ученик" << 150 << "05.03.2004,21:07:03,Ученик-150  баллов.";
    QTest::newRow("empty name") << russian << morning << "" << 0 << "05.03.2004,9:07:03,Неизвестный-0  баллов.";
    // The first hyphen parts the name from the score, the second is the minus sign.
    QTest::newRow("negative score") << russian << morning << "Ученик" << -30 << "05.03.2004,9:07:03,Ученик--30  баллов.";
    // The comma goes in as it is, so a line cannot simply be split at its commas.
    QTest::newRow("comma in the name") << russian << morning << "Петров, Иван" << 20 << "05.03.2004,9:07:03,Петров, Иван-20  баллов.";
    QTest::newRow("12 hours, PM after") << american << evening << "Ученик" << 150 << "3/5/04,9:07:03 PM,Ученик-150  баллов.";
    QTest::newRow("12 hours, midnight") << american << QTime(0, 30, 0) << "A" << 1 << "3/5/04,12:30:00 AM,A-1  баллов.";
    // The 999 ms are dropped, not rounded up to the next minute.
    QTest::newRow("12 hours, noon") << american << QTime(12, 0, 59, 999) << "A" << 1 << "3/5/04,12:00:59 PM,A-1  баллов.";
    QTest::newRow("12 hours, AM/PM before") << amPmFirst << morning << "A" << 1 << "3/5/04,上午 9:07:03,A-1  баллов.";
    QTest::newRow("leading-zero hour") << iso << morning << "A" << 1 << "2004-03-05,09.07.03,A-1  баллов.";
    QTest::newRow("quoted text") << literal << morning << "A" << 1 << "5. 3. 2004 d/M,9:07:03,A-1  баллов.";

    // Locales are built by name, so the rows do not depend on the machine's own settings, but
    // their expected texts do depend on Qt's locale data.
    const auto fromLocale = [](const char *name) { return RegionalSettings::fromLocale(QLocale(QLatin1String(name))); };
    QTest::newRow("ru_RU") << fromLocale("ru_RU") << morning << "Ученик" << 150 << "05.03.2004,09:07:03,Ученик-150  баллов.";
    QTest::newRow("en_US") << fromLocale("en_US") << evening << "Ученик" << 150 << "3/5/04,9:07:03 PM,Ученик-150  баллов.";
    QTest::newRow("de_DE") << fromLocale("de_DE") << morning << "Ученик" << 150 << "05.03.04,09:07:03,Ученик-150  баллов.";
    QTest::newRow("fi_FI") << fromLocale("fi_FI") << morning << "A" << 1 << "5.3.2004,9.07.03,A-1  баллов.";
    QTest::newRow("ko_KR") << fromLocale("ko_KR") << evening << "A" << 1 << "04. 3. 5.,오후 9:07:03,A-1  баллов.";
    QTest::newRow("C") << fromLocale("C") << morning << "A" << 1 << "5 Mar 2004,09:07:03,A-1  баллов.";
}

void TestDrawAndLine::resultLine()
{
    QFETCH(RegionalSettings, settings);
    QFETCH(QTime, time);
    QFETCH(QString, name);
    QFETCH(int, bank);
    QFETCH(QString, expected);
    // With 5 March 2004 the day and the month are different single digits, so both their order and
    // their padding show in the result.
    QCOMPARE(results::resultLine(QDateTime(QDate(2004, 3, 5), time), name, bank, settings), expected);
}

// The score stands between double spaces, and a negative one keeps its minus sign.
void TestDrawAndLine::scoreLine_data()
{
    QTest::addColumn<int>("bank");
    QTest::addColumn<QString>("expected");
    QTest::newRow("positive") << 150 << "Вы  набрали  150  баллов !";
    QTest::newRow("zero") << 0 << "Вы  набрали  0  баллов !";
    QTest::newRow("negative") << -30 << "Вы  набрали  -30  баллов !";
}

void TestDrawAndLine::scoreLine()
{
    QFETCH(int, bank);
    QFETCH(QString, expected);
    QCOMPARE(exercise::scoreLine(bank), expected);
}

QTEST_GUILESS_MAIN(TestDrawAndLine)
#include "tst_draw_and_line.moc"
