// The real sleepers wait about the pause they are asked for: the plain one blocks everything,
// the animating one lets timers (and so an animation) run meanwhile.
#include "platform/seams.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <memory>

class TestSleepers : public QObject
{
    Q_OBJECT

private slots:
    void sleeps_data()
    {
        QTest::addColumn<bool>("animating");
        QTest::addColumn<int>("ms");
        QTest::newRow("plain, short") << false << 20;
        QTest::newRow("plain, a pause before a question") << false << 2000;
        QTest::newRow("animating, the pause before the quiz starts") << true << 2000;
    }

    void sleeps()
    {
        QFETCH(bool, animating);
        QFETCH(int, ms);
        std::unique_ptr<Sleeper> sleeper;
        if (animating)
            sleeper = std::make_unique<AnimatingSleeper>();
        else
            sleeper = std::make_unique<SystemSleeper>();

        int ticks = 0;
        QTimer frame;
        connect(&frame, &QTimer::timeout, [&] { ++ticks; });
        frame.start(50);

        QElapsedTimer timer;
        timer.start();
        sleeper->sleep(ms);
        const qint64 took = timer.elapsed();
        QVERIFY2(took >= ms && took <= ms + 100, qPrintable(QString::number(took)));
        if (animating)
            QVERIFY2(ticks >= ms / 50 - 5, qPrintable(QString::number(ticks)));
        else
            QCOMPARE(ticks, 0);
    }
};

QTEST_GUILESS_MAIN(TestSleepers)
#include "tst_sleepers.moc"
