// "velgo-teacher --check BASE" as a school's script runs it: one tab-separated line per finding
// on standard output, and the exit code: 0 clean or only warnings, 1 with an error, 2 for no folder.
#include "basefixture.h"

#include <QProcess>
#include <QTest>

class TestCheckCommand : public QObject
{
    Q_OBJECT
private slots:
    void outputAndExitCode_data();
    void outputAndExitCode();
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
                                      << QStringList{QStringLiteral("Урок\t-\tсведения\tВ занятии 9 заданий из 10 вопросов упражнения: "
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

QTEST_GUILESS_MAIN(TestCheckCommand)
#include "tst_checkcli.moc"
