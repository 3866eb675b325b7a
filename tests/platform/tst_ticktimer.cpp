// The time bar's timer on the real clock: ticks counted when asked, none for the time a pause
// holds the thread, and a wake-up only when one is asked for.
#include "platform/widgets/ticktimer.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

class TestTickTimer : public QObject
{
    Q_OBJECT

private slots:
    void countsFromTheClock()
    {
        TickTimer timer(10);
        QElapsedTimer clock;
        timer.start();
        clock.start();
        QTest::qSleep(200);
        const int due = timer.takeDue();
        const qint64 elapsed = clock.elapsed();
        QVERIFY2(due >= 19 && due <= elapsed / 10 + 1, qPrintable(QStringLiteral("%1 in %2 ms").arg(due).arg(elapsed)));
        QCOMPARE(timer.takeDue(), 0); // taken once
        timer.stop();
        QTest::qSleep(30);
        QCOMPARE(timer.takeDue(), 0);
        QVERIFY(!timer.isActive());
    }

    // A timer cannot tick while its thread sleeps, and the pause drops its late tick.
    void pauseCostsItsTicks()
    {
        TickTimer timer(10);
        SystemSleeper system;
        TickHoldingSleeper sleeper(system);
        sleeper.setTimer(&timer);
        timer.start();
        QTest::qSleep(55);
        QVERIFY(timer.takeDue() >= 5);
        sleeper.sleep(300);
        QCOMPARE(timer.takeDue(), 0);
        QTest::qSleep(25);
        QCOMPARE(timer.takeDue(), 0); // the handler that paused has not returned
        QTest::qWait(35);
        QVERIFY(timer.takeDue() >= 2);
    }

    void wakesOnlyWhenAsked()
    {
        TickTimer timer(10);
        QSignalSpy woken(&timer, &TickTimer::woken);
        timer.start();
        QTest::qWait(100);
        QCOMPARE(woken.count(), 0);
        QVERIFY(!timer.wakeScheduled());

        timer.takeDue();
        QElapsedTimer clock;
        clock.start();
        timer.wakeAfter(5);
        QVERIFY(timer.wakeScheduled());
        QVERIFY(woken.wait(1000));
        QVERIFY2(clock.elapsed() >= 35, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(timer.takeDue() >= 5);

        timer.wakeAfter(3);
        timer.wakeAfter(0);
        QTest::qWait(80);
        QCOMPARE(woken.count(), 1);
    }
};

QTEST_GUILESS_MAIN(TestTickTimer)
#include "tst_ticktimer.moc"
