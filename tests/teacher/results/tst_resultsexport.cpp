// The Results page's CSV file read back as a spreadsheet reads it: every figure a number in the
// decimal style that goes with its separator (";": a decimal comma, as a spreadsheet with Russian
// settings reads it; ",": a decimal point), the column "Завершено" telling finished exercises from
// unfinished ones, its counts the page's; a pupil's name that a spreadsheet would run as a formula
// kept a text, a negative score still a number.
#include "resultsfixture.h"
#include "teacher/results/csv.h"
#include "teacher/results/resultsmodel.h"

#include <QLabel>
#include <QLocale>

class TestResultsExport : public QObject
{
    Q_OBJECT
private slots:
    void figuresAreNumbers_data();
    void figuresAreNumbers();
    void finishedColumnAndCounts_data();
    void finishedColumnAndCounts();
    void neutralised_data();
    void neutralised();
    void formulaNames_data();
    void formulaNames();
};

namespace {

using Table = QList<QStringList>;

// The tables of a CSV file as a spreadsheet splits it: fields by the separator, quotes undone,
// an empty line between tables.
QList<Table> readCsv(const QString &path, QChar separator)
{
    QByteArray bytes = textfile::readBytes(path);
    if (!bytes.startsWith("\xEF\xBB\xBF"))
        qFatal("no byte-order mark");
    const QString text = QString::fromUtf8(bytes.mid(3));
    QList<Table> tables(1);
    QStringList row;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                field += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == separator) {
            row.append(field);
            field.clear();
        } else if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) {
            ++i;
            row.append(field);
            field.clear();
            if (row == QStringList{QString()})
                tables.append(Table());
            else
                tables.last().append(row);
            row.clear();
        } else {
            field += c;
        }
    }
    return tables;
}

QLocale localeFor(QChar separator)
{
    return separator == QLatin1Char(';') ? QLocale(QLocale::Russian) : QLocale::c();
}

} // namespace

void TestResultsExport::figuresAreNumbers_data()
{
    QTest::addColumn<QChar>("separator");
    QTest::newRow("semicolon, decimal comma") << QChar(QLatin1Char(';'));
    QTest::newRow("comma, decimal point") << QChar(QLatin1Char(','));
}

void TestResultsExport::figuresAreNumbers()
{
    QFETCH(QChar, separator);
    fixture::ResultsPage page;
    page.view->setShowUnfinished(true);
    page.view->setLessonFilter(QStringLiteral("Животные"));
    const QString path = page.path(QStringLiteral("out.csv"));
    QVERIFY(page.view->exportCsv(path, separator));
    const QList<Table> tables = readCsv(path, separator);
    QCOMPARE(tables.size(), 2);
    const QLocale locale = localeFor(separator);
    const auto number = [&locale](const QString &cell) {
        bool ok = false;
        const double value = locale.toDouble(cell, &ok);
        if (!ok)
            qWarning("not a number: %s", qPrintable(cell));
        return ok ? value : qQNaN();
    };

    // The lines of lesson "Животные": scores as numbers, the negative one too.
    const Table &results = tables.at(0);
    QCOMPARE(results.first(), tables::resultsHeader());
    QList<double> scores;
    for (qsizetype i = 1; i < results.size(); ++i)
        scores.append(number(results.at(i).at(tables::ScoreColumn)));
    QCOMPARE(scores, (QList<double>{40, -10, 80}));

    // The questions: every figure a number in a column named with its unit.
    const Table &questions = tables.at(1);
    QCOMPARE(questions.first(), tables::questionsHeader());
    QVERIFY(questions.first().contains(QStringLiteral("Верно с первого раза, %")));
    QVERIFY(questions.first().contains(QStringLiteral("Время до верного ответа, с")));
    QCOMPARE(questions.size(), 3);
    // Task 1 ("кот"): right at the first choice once in three; one wrong choice each of two times.
    const QStringList cat = questions.at(1).at(1) == QStringLiteral("кот") ? questions.at(1) : questions.at(2);
    QCOMPARE(number(cat.at(0)), 1.0);
    QCOMPARE(number(cat.at(2)), 3.0);
    QCOMPARE(number(cat.at(3)), 33.3);
    QCOMPARE(number(cat.at(4)), 0.67);
    QCOMPARE(number(cat.at(6)), 1.2); // the median of 2.0, 1.2 and 0.9 s
    QCOMPARE(number(cat.at(8)), 0.0);
    for (const QStringList &row : questions.mid(1)) {
        for (int c : {0, 2, 3, 4, 5, 6, 8})
            QVERIFY2(!qIsNaN(number(row.at(c))), qPrintable(row.join(QLatin1Char('|'))));
    }
}

void TestResultsExport::finishedColumnAndCounts_data()
{
    QTest::addColumn<bool>("showUnfinished");
    QTest::addColumn<QString>("pupil");
    QTest::addColumn<QString>("counts");
    QTest::newRow("finished only") << false << QString() << QStringLiteral("5 упражнений: 5 завершено, 0 не завершено; 1 строка не разобрана");
    QTest::newRow("with the unfinished") << true << QString() << QStringLiteral("6 упражнений: 5 завершено, 1 не завершено; 1 строка не разобрана");
    QTest::newRow("one pupil") << true << QStringLiteral("Пётр") << QStringLiteral("2 упражнения: 1 завершено, 1 не завершено");
}

// The page, the CSV and the report count the same rows the same way.
void TestResultsExport::finishedColumnAndCounts()
{
    QFETCH(bool, showUnfinished);
    QFETCH(QString, pupil);
    QFETCH(QString, counts);
    fixture::ResultsPage page;
    page.view->setShowUnfinished(showUnfinished);
    page.view->setPupilFilter(pupil);
    QCOMPARE(page.view->counts().text(), counts);
    QVERIFY2(page.view->status()->text().startsWith(QStringLiteral("Показано ") + counts), qPrintable(page.view->status()->text()));

    const QString path = page.path(QStringLiteral("out.csv"));
    QVERIFY(page.view->exportCsv(path, QLatin1Char(';')));
    const Table rows = readCsv(path, QLatin1Char(';')).first();
    tables::Counts fromCsv;
    for (const QStringList &row : rows.mid(1)) {
        const QString finished = row.at(tables::FinishedColumn);
        if (finished == QStringLiteral("да"))
            ++fromCsv.finished;
        else if (finished == QStringLiteral("нет"))
            ++fromCsv.unfinished;
        else if (finished.isEmpty() && row.at(tables::PupilColumn).startsWith(QStringLiteral("не разобрана")))
            ++fromCsv.unreadable;
        else
            QFAIL(qPrintable(row.join(QLatin1Char('|'))));
    }
    QCOMPARE(fromCsv, page.view->counts());

    const QString pdf = page.path(QStringLiteral("out.pdf"));
    QVERIFY(page.view->exportPdf(pdf));
    QVERIFY(fixture::pdfText(pdf).simplified().contains(QStringLiteral("Показано ") + counts));
}

void TestResultsExport::neutralised_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("cell");
    QTest::newRow("equals") << QStringLiteral("=1+1") << QStringLiteral("'=1+1");
    QTest::newRow("plus") << QStringLiteral("+7") << QStringLiteral("'+7");
    QTest::newRow("minus") << QStringLiteral("-Вася") << QStringLiteral("'-Вася");
    QTest::newRow("at") << QStringLiteral("@SUM(1)") << QStringLiteral("'@SUM(1)");
    QTest::newRow("tab") << QStringLiteral("\t=1") << QStringLiteral("'\t=1");
    QTest::newRow("carriage return") << QStringLiteral("\r=1") << QStringLiteral("'\r=1");
    QTest::newRow("inside") << QStringLiteral("Петя=1") << QStringLiteral("Петя=1");
    QTest::newRow("empty") << QString() << QString();
}

void TestResultsExport::neutralised()
{
    QFETCH(QString, text);
    QFETCH(QString, cell);
    QCOMPARE(csv::neutralised(text), cell);
}

void TestResultsExport::formulaNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("score");
    QTest::newRow("link") << QStringLiteral("=HYPERLINK(\"http://x\";\"Петя\")") << 40;
    QTest::newRow("command") << QStringLiteral("+7+cmd|' /C calc'!A0") << 20;
    QTest::newRow("function") << QStringLiteral("@SUM(1+1)") << -20;
    QTest::newRow("minus") << QStringLiteral("-Вася") << -40;
}

// A pupil's name stays a text starting with "'", the score beside it a number.
void TestResultsExport::formulaNames()
{
    QFETCH(QString, name);
    QFETCH(int, score);
    fixture::ResultsPage page({QStringLiteral("05.03.2026,9:00:00,%1-%2  баллов.").arg(name).arg(score)}, {});
    QCOMPARE(page.view->model()->record(0).name, name);
    for (QChar separator : {QLatin1Char(';'), QLatin1Char(',')}) {
        const QString path = page.path(QStringLiteral("out.csv"));
        QVERIFY(page.view->exportCsv(path, separator));
        const QStringList row = readCsv(path, separator).first().at(1);
        QCOMPARE(row.at(tables::PupilColumn), QLatin1Char('\'') + name);
        bool ok = false;
        QCOMPARE(localeFor(separator).toInt(row.at(tables::ScoreColumn), &ok), score);
        QVERIFY(ok);
    }
}

QTEST_MAIN(TestResultsExport)
#include "tst_resultsexport.moc"
