// Where the charts put their ticks: round numbers whatever the scores, round moments whatever the
// dates, and labels that never read the same twice.
#include "teacher/results/chartscale.h"

#include <QSet>
#include <QTest>

// Checks the chart scale functions against exact expected output, with no chart or window
// involved. Qt Test runs the private slots as tests, and a slot whose name ends in _data fills the
// table for its namesake, which then runs once per row. The number and date tests pass a tick
// limit and compare the whole scale or label list. The moment label test has one fixed case and so
// needs no table. No state is shared between tests.
class TestChartScale : public QObject
{
    Q_OBJECT
private slots:
    void nice_data();
    void nice();
    void timeTicks_data();
    void timeTicks();
    void momentLabels();
};

void TestChartScale::nice_data()
{
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<double>("first");
    QTest::addColumn<double>("last");
    QTest::addColumn<double>("step");
    // Scores from 0 to 200: not -10 / 42 / 95 / 147 / 200.
    QTest::newRow("0-200") << 0.0 << 200.0 << 0.0 << 200.0 << 50.0;
    // Six ticks from -50 to 200, exactly the limit the test passes.
    QTest::newRow("negative") << -10.0 << 200.0 << -50.0 << 200.0 << 50.0;
    QTest::newRow("percent") << 0.0 << 100.0 << 0.0 << 100.0 << 20.0;
    QTest::newRow("few exercises") << 0.0 << 3.0 << 0.0 << 3.0 << 1.0;
    // A step of 0.2 would also fit in six ticks, but the step expected here is a whole 1.
    QTest::newRow("one") << 0.0 << 1.0 << 0.0 << 1.0 << 1.0;
    // A range of zero width still has to come out with a width: 40 to 40 becomes 40 to 41.
    QTest::newRow("all equal") << 40.0 << 40.0 << 40.0 << 41.0 << 1.0;
    QTest::newRow("odd") << 13.0 << 487.0 << 0.0 << 500.0 << 100.0;
    // A step of 2000 would run from -2000 to 10000 in seven ticks, one too many, hence 5000.
    QTest::newRow("thousands") << -1234.0 << 9876.0 << -5000.0 << 10000.0 << 5000.0;
}

void TestChartScale::nice()
{
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(double, first);
    QFETCH(double, last);
    QFETCH(double, step);
    const chartscale::Scale s = chartscale::nice(low, high, 6);
    // QCOMPARE allows doubles a relative error, so an expected 0 is met only by an exact zero.
    QCOMPARE(s.low, first);
    QCOMPARE(s.high, last);
    QCOMPARE(s.step, step);
    QVERIFY(s.ticks() <= 6);
}

void TestChartScale::timeTicks_data()
{
    QTest::addColumn<QDateTime>("first");
    QTest::addColumn<QDateTime>("last");
    QTest::addColumn<QStringList>("labels");
    const QDate day(2027, 1, 1);
    // Two exercises of one morning: hours, not "01.01.27" twice.
    QTest::newRow("one morning") << QDateTime(day, QTime(9, 7)) << QDateTime(day, QTime(10, 40))
                                 << QStringList{QStringLiteral("01.01 09:00"), QStringLiteral("09:30"), QStringLiteral("10:00"),
                                                QStringLiteral("10:30"), QStringLiteral("11:00")};
    // Equal ends still give an axis around the moment, in quarter hours; only the first label
    // carries the date.
    QTest::newRow("one exercise") << QDateTime(day, QTime(9, 7)) << QDateTime(day, QTime(9, 7))
                                  << QStringList{QStringLiteral("01.01 08:30"), QStringLiteral("08:45"), QStringLiteral("09:00"),
                                                 QStringLiteral("09:15"), QStringLiteral("09:30"), QStringLiteral("09:45")};
    QTest::newRow("a week") << QDateTime(day, QTime(9, 7)) << QDateTime(day.addDays(5), QTime(12, 0))
                            << QStringList{QStringLiteral("01.01"), QStringLiteral("02.01"), QStringLiteral("03.01"), QStringLiteral("04.01"),
                                           QStringLiteral("05.01"), QStringLiteral("06.01"), QStringLiteral("07.01")};
    // Ticks fall on the first of each month, and the labels carry the year, as the axis ends in
    // the next one.
    QTest::newRow("a term") << QDateTime(QDate(2026, 9, 3), QTime(9, 0)) << QDateTime(QDate(2026, 12, 20), QTime(9, 0))
                            << QStringList{QStringLiteral("01.09.26"), QStringLiteral("01.10.26"), QStringLiteral("01.11.26"),
                                           QStringLiteral("01.12.26"), QStringLiteral("01.01.27")};
}

void TestChartScale::timeTicks()
{
    QFETCH(QDateTime, first);
    QFETCH(QDateTime, last);
    QFETCH(QStringList, labels);
    const QList<chartscale::TimeTick> ticks = chartscale::timeTicks(first, last, 7);
    QStringList got;
    for (const chartscale::TimeTick &t : ticks)
        got.append(t.label);
    // A mismatch returns here, so first() and last() below are not reached with an empty list.
    QCOMPARE(got, labels);
    QVERIFY(ticks.first().at <= first);
    QVERIFY(ticks.last().at >= last);
}

void TestChartScale::momentLabels()
{
    const QDate day(2027, 1, 1);
    const QStringList labels = chartscale::momentLabels(
        {QDateTime(day, QTime(9, 0)), QDateTime(day, QTime(10, 30)), QDateTime(day.addDays(1), QTime(9, 0))});
    // Two moments share 01.01 and need their times; 02.01 stands alone, so the date is enough. The
    // extra parentheses keep the commas in the braces from splitting the macro's arguments.
    QCOMPARE(labels, (QStringList{QStringLiteral("01.01 09:00"), QStringLiteral("01.01 10:30"), QStringLiteral("02.01")}));
}

QTEST_MAIN(TestChartScale)
#include "tst_chartscale.moc"
