// The real sleeper blocks the calling thread for about the pause it is asked for.
#include "platform/seams.h"

#include <QElapsedTimer>
#include <QTest>

class TestSystemSleeper : public QObject
{
    Q_OBJECT

private slots:
    void sleeps_data()
    {
        QTest::addColumn<int>("ms");
        QTest::newRow("short") << 20;
        QTest::newRow("a pause before a question") << 2000;
    }

    void sleeps()
    {
        QFETCH(int, ms);
        SystemSleeper sleeper;
        QElapsedTimer timer;
        timer.start();
        sleeper.sleep(ms);
        const qint64 took = timer.elapsed();
        QVERIFY2(took >= ms && took <= ms + 100, qPrintable(QString::number(took)));
    }
};

QTEST_GUILESS_MAIN(TestSystemSleeper)
#include "tst_systemsleeper.moc"
