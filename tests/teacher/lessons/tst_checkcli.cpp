// "velgo-teacher --check BASE" as a school's script runs it: one tab-separated line per finding
// on standard output, and the exit code: 0 clean or only warnings, 1 with an error, 2 for no folder.
#include "basefixture.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTest>

#include <sys/resource.h>

class TestCheckCommand : public QObject
{
    Q_OBJECT
private slots:
    void outputAndExitCode_data();
    void outputAndExitCode();
    void hostileFilesCostLittle();
};

void TestCheckCommand::outputAndExitCode_data()
{
    QTest::addColumn<QString>("breakage");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("exitCode");

    QTest::newRow("clean") << QString() << QStringList{} << 0;
    QTest::newRow("error") << QStringLiteral("Урок/2.wav")
                           << QStringList{QStringLiteral("Урок\t2\tошибка\tНет файла 2.wav: вопрос не прозвучит. Положите звук в файл 2.wav.")}
                           << 1;
    QTest::newRow("information only") << QStringLiteral("Урок/10.txt")
                                      << QStringList{QStringLiteral("Урок\t-\tсведения\tВ занятии 9 заданий, а в упражнении 10 вопросов: "
                                                                    "некоторые вопросы повторятся. Добавьте задания, если повторы не нужны.")}
                                      << 0;
    QTest::newRow("base folder file") << QStringLiteral("net.wav")
                                      << QStringList{QStringLiteral("-\t-\tошибка\tНет файла net.wav: ученик не услышит этот сигнал. "
                                                                    "Положите звук в файл net.wav.")}
                                      << 1;
    QTest::newRow("no such folder") << QStringLiteral("*") << QStringList{} << 2;
}

void TestCheckCommand::outputAndExitCode()
{
    QFETCH(QString, breakage);
    QFETCH(QStringList, lines);
    QFETCH(int, exitCode);

    QTemporaryDir dir;
    fixture::writeCleanBase(dir.path());
    QString base = dir.path();
    if (breakage == QLatin1String("*"))
        base += QStringLiteral("/нет такой");
    else if (!breakage.isEmpty())
        QVERIFY(QFile::remove(QDir(base).filePath(breakage)));

    QProcess process;
    process.start(QStringLiteral(VELGO_TEACHER), {QStringLiteral("--check"), base});
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    QCOMPARE(out.split(QLatin1Char('\n'), Qt::SkipEmptyParts), lines);
    QCOMPARE(process.exitCode(), exitCode);
    QVERIFY(!process.readAllStandardError().isEmpty()); // the count, or what went wrong
}

// A base folder with an 8 GB task text, a 2 GB menu.txt, a picture claiming 60000×60000 and one
// of that size (10 GB), a sound claiming 4 GB and one of 4 GB (all sparse): the check ends within
// a second or so, in the memory of a check of a small lesson, and names each of those files.
void TestCheckCommand::hostileFilesCostLittle()
{
    QTemporaryDir dir;
    const QString base = dir.path();
    fixture::writeCleanBase(base);
    auto in = [&base](const char *name) { return QDir(base).filePath(QString::fromUtf8(name)); };
    fixture::grow(in("Урок/3.txt"), qint64(8) << 30);
    fixture::grow(in("menu.txt"), qint64(2) << 30);
    fixture::writeBytes(in("Урок/5.bmp"), fixture::bitmapClaiming(60000, 60000));
    fixture::writeBytes(in("Урок/6.bmp"), fixture::bitmapClaiming(60000, 60000).left(54));
    fixture::grow(in("Урок/6.bmp"), 54 + qint64(180000) * 60000);
    fixture::writeBytes(in("Урок/7.wav"), fixture::wavClaimingFourGigabytes());
    fixture::grow(in("Урок/8.wav"), qint64(4) << 30);

    QElapsedTimer clock;
    clock.start();
    QProcess process;
    process.start(QStringLiteral(VELGO_TEACHER), {QStringLiteral("--check"), base});
    QVERIFY(process.waitForFinished(30000));
    const qint64 took = clock.elapsed();
    struct rusage usage = {};
    QCOMPARE(::getrusage(RUSAGE_CHILDREN, &usage), 0);
    const QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    qInfo("took %lld ms, at most %ld KB resident; %lld findings", took, usage.ru_maxrss, qint64(lines.size()));
    QCOMPARE(process.exitCode(), 1);
    QVERIFY2(took < 5000, qPrintable(QString::number(took)));
    // The largest child this test waited for; a check of the clean base takes some 25 MB.
    QVERIFY2(usage.ru_maxrss < 64 * 1024, qPrintable(QString::number(usage.ru_maxrss)));
    const QStringList named = {QStringLiteral("-\t-\tошибка\tФайл menu.txt слишком велик (2 ГБ)"),
                               QStringLiteral("Урок\t3\tошибка\tФайл 3.txt слишком велик (8 ГБ)"),
                               QStringLiteral("Урок\t5\tошибка\tКартинка 5.bmp размером 60000×60000 слишком велика"),
                               QStringLiteral("Урок\t6\tошибка\tКартинка 6.bmp размером 60000×60000 слишком велика"),
                               QStringLiteral("Урок\t8\tошибка\tФайл 8.wav слишком велик (4 ГБ)")};
    QCOMPARE(lines.size(), named.size());
    for (qsizetype i = 0; i < named.size(); ++i)
        QVERIFY2(lines.at(i).startsWith(named.at(i)), qPrintable(lines.at(i)));
}

QTEST_GUILESS_MAIN(TestCheckCommand)
#include "tst_checkcli.moc"
