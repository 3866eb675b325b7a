// The Results page's reports read back from their PDF files: the class report says the same
// whatever row is selected, and the same counts as the page; a pupil's report holds that pupil
// only (every spelling of the name) with the lessons, the questions missed and the dates; the
// report of all pupils a section per pupil; pupils' texts print as typed, not as markup. The
// pages are also turned into pictures (pdftoppm) and kept in the build's shots folder.
#include "resultsfixture.h"
#include "teacher/results/charts.h"
#include "teacher/results/questionsview.h"
#include "teacher/results/resultscharts.h"
#include "teacher/results/resultsmodel.h"

#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QTableView>

class TestReports : public QObject
{
    Q_OBJECT
private slots:
    void classReportIgnoresTheSelection();
    void pupilReportHoldsThatPupilOnly_data();
    void pupilReportHoldsThatPupilOnly();
    void allPupilsReport();
    void pupilTextIsPlain_data();
    void pupilTextIsPlain();
    void pagesAsPictures();
};

namespace {

const QStringList everyPupil{QStringLiteral("Алёна Петрова"), QStringLiteral("Пётр, 5А"), QStringLiteral("Ваня")};

// pdftotext keeps the layout: words of one cell stay together, columns are apart.
QString flat(const QString &text)
{
    return text.simplified();
}

} // namespace

void TestReports::classReportIgnoresTheSelection()
{
    fixture::ResultsPage page;
    page.view->setShowUnfinished(true);
    QString first;
    for (int row : {-1, 0, 3, 6}) {
        if (row < 0)
            page.view->table()->clearSelection();
        else
            page.view->table()->selectRow(row);
        const QString pdf = page.path(QStringLiteral("class%1.pdf").arg(row));
        QVERIFY(page.view->exportPdf(pdf));
        const QString text = fixture::pdfText(pdf);
        if (first.isEmpty())
            first = text;
        QCOMPARE(text, first);
    }
    const QString text = flat(first);
    // The counts as the page says them: finished, unfinished, and the line that cannot be read.
    const tables::Counts counts = page.view->counts();
    QCOMPARE(counts, (tables::Counts{5, 1, 1}));
    QVERIFY2(text.contains(QStringLiteral("Показано ") + counts.text()), qPrintable(text));
    QVERIFY(page.view->status()->text().contains(QStringLiteral("Показано ") + counts.text()));
    QVERIFY2(text.contains(charts::bandsTitle(5)), qPrintable(text));
    QCOMPARE(charts::bandsTitle(5), QStringLiteral("Распределение баллов: 5 завершённых упражнений"));
    // The unfinished exercise is marked; no pupil's own chart is in the class report.
    QVERIFY2(text.contains(QStringLiteral("07.03.2026 12:30:00 Пётр, 5А 20 Цвета нет")), qPrintable(text));
    QVERIFY(!text.contains(QStringLiteral("Баллы ученика")));
    for (const QString &name : everyPupil)
        QVERIFY2(text.contains(name), qPrintable(name));
}

void TestReports::pupilReportHoldsThatPupilOnly_data()
{
    QTest::addColumn<QString>("pupil");
    QTest::addColumn<QStringList>("holds");
    QTest::addColumn<QString>("counts");
    // One pupil under three spellings: one report with all three lines, both lessons.
    QTest::newRow("three spellings") << QStringLiteral("алена петрова")
                                     << QStringList{QStringLiteral("05.03.2026 09:07:03 40 Животные да"),
                                                    QStringLiteral("05.03.2026 10:02:44 80 Животные да"),
                                                    QStringLiteral("09.03.2026 08:15:00 160 Цвета да"),
                                                    QStringLiteral("«алена петрова»"), QStringLiteral("путают с «кот»"),
                                                    QStringLiteral("Упражнения с 05.03.2026 по 09.03.2026")}
                                     << QStringLiteral("3 упражнения: 3 завершено, 0 не завершено");
    // The unfinished exercise grey in his table, not in his chart's scores.
    QTest::newRow("unfinished") << QStringLiteral("Пётр, 5А")
                                << QStringList{QStringLiteral("05.03.2026 09:31:10 -10 Животные да"),
                                               QStringLiteral("07.03.2026 12:30:00 20 Цвета нет")}
                                << QStringLiteral("2 упражнения: 1 завершено, 1 не завершено");
}

void TestReports::pupilReportHoldsThatPupilOnly()
{
    QFETCH(QString, pupil);
    QFETCH(QStringList, holds);
    QFETCH(QString, counts);
    fixture::ResultsPage page;
    page.view->setShowUnfinished(true);
    page.view->setPupilFilter(pupil);
    const pupils::Pupil p = page.view->currentPupil();
    QVERIFY(!p.key.isEmpty());
    // The filter is on the whole of the page: the report is of every row of the pupil shown.
    page.view->setPupilFilter({});
    const QString pdf = page.path(QStringLiteral("pupil.pdf"));
    QVERIFY(page.view->exportPupilReport(pdf, p.key));
    const QString text = flat(fixture::pdfText(pdf));
    for (const QString &h : holds)
        QVERIFY2(text.contains(h), qPrintable(h + QStringLiteral(" not in: ") + text));
    QVERIFY2(text.contains(counts), qPrintable(text));
    for (const QString &other : everyPupil) {
        if (pupils::pupilKey(other) != p.key)
            QVERIFY2(!text.contains(other), qPrintable(other + QStringLiteral(" in: ") + text));
    }
}

void TestReports::allPupilsReport()
{
    fixture::ResultsPage page;
    page.view->setShowUnfinished(true);
    const QString pdf = page.path(QStringLiteral("all.pdf"));
    QVERIFY(page.view->exportAllPupilsReport(pdf));
    const QString text = flat(fixture::pdfText(pdf));
    QVERIFY2(text.contains(QStringLiteral("3 ученика; ") + page.view->counts().text()), qPrintable(text));
    qsizetype at = 0;
    // A section per pupil, in alphabetical order.
    for (const QString &name : {QStringLiteral("Алёна Петрова"), QStringLiteral("Ваня"), QStringLiteral("Пётр, 5А")}) {
        const qsizetype next = text.indexOf(QStringLiteral("Ученик: ") + name, at);
        QVERIFY2(next > at, qPrintable(name));
        at = next;
    }
}

void TestReports::pupilTextIsPlain_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");
    QTest::newRow("picture") << QStringLiteral("<img src=\"/usr/share/pixmaps/debian-logo.png\">")
                             << QStringLiteral("<img src=\"/usr/share/pixmaps/debian-logo.png\">");
    QTest::newRow("font") << QStringLiteral("<font size=7 color=red>Петя") << QStringLiteral("<font size=7 color=red>Петя");
    QTest::newRow("bidi override") << QStringLiteral("Петя\u202Eавс") << QStringLiteral("Петя[U+202E]авс");
}

// In the chart's title, the questions' caption, the table and the report, as typed. The name and
// the lesson come from the answers file (UTF-8: the results file cannot hold every character),
// as an exercise left unfinished.
void TestReports::pupilTextIsPlain()
{
    QFETCH(QString, name);
    QFETCH(QString, shown);
    answers::Record r = fixture::record("05.03.2026", "9:00:00", name, 20, name, false);
    r.questions = {fixture::question(1, name, {"1+900"})};
    fixture::ResultsPage page({}, {r});
    page.view->setShowUnfinished(true);
    page.view->table()->selectRow(0);
    const QString title = page.view->charts()->pupilChart()->chart()->title();
    QVERIFY2(title.contains(shown.toHtmlEscaped()), qPrintable(title));
    QCOMPARE(page.view->filter()->index(0, ResultsModel::PupilColumn).data().toString(), shown);
    page.view->setLessonFilter(name);
    QCOMPARE(page.view->questions()->caption()->textFormat(), Qt::PlainText);
    QVERIFY(page.view->questions()->caption()->text().contains(shown));
    const QString pdf = page.path(QStringLiteral("plain.pdf"));
    QVERIFY(page.view->exportPdf(pdf));
    QVERIFY(fixture::pdfText(pdf).contains(shown));
}

// Each report's pages as pictures, kept for a person to look at.
void TestReports::pagesAsPictures()
{
    const QString shots = qEnvironmentVariable("VELGO_SHOTS");
    if (shots.isEmpty())
        QSKIP("VELGO_SHOTS names no folder");
    QVERIFY(QDir().mkpath(shots));
    fixture::ResultsPage page;
    page.view->setShowUnfinished(true);
    page.view->setLessonFilter(QStringLiteral("Животные"));
    const QString classPdf = page.path(QStringLiteral("class.pdf"));
    QVERIFY(page.view->exportPdf(classPdf));
    page.view->setLessonFilter({});
    const QString allPdf = page.path(QStringLiteral("all.pdf"));
    QVERIFY(page.view->exportAllPupilsReport(allPdf));
    for (const auto &[pdf, stem] : {std::pair{classPdf, QStringLiteral("report-class")}, std::pair{allPdf, QStringLiteral("report-pupils")}}) {
        QProcess p;
        p.start(fixture::popplerTool("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("70"), pdf,
                                                   QDir(shots).filePath(stem)});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
    }
    QVERIFY(!QDir(shots).entryList({QStringLiteral("report-class-*.png")}).isEmpty());

    // The page itself at the size of a small screen, a pupil of two lessons chosen.
    page.view->resize(1024, 700);
    page.view->table()->selectRow(0);
    QTest::qWait(200); // the charts lay themselves out from the event loop
    QVERIFY(page.view->grab().save(QDir(shots).filePath(QStringLiteral("results-page.png"))));
}

QTEST_MAIN(TestReports)
#include "tst_reports.moc"
