// Printing the class report for real: the teacher's window on a base folder with results, File →
// "Печать отчёта…" (Ctrl+P), the print preview answered by ScriptedDialogs with the name of a
// CUPS queue of scripts/cups.sh (a scheduler of the test's own, a cups-pdf queue). Then the queue
// took the job and finished it, cups-pdf wrote its PDF, and the job's document as the program sent
// it (kept in the scheduler's spool) holds the report's text. The file cups-pdf made is removed.
// Run by the test command with the scheduler started (label "print").
#include "fakes.h"
#include "platform/widgets/dialogs.h"
#include "resultsfixture.h"
#include "teacher/mainwindow.h"
#include "teacher/results/resultsmodel.h"
#include "windowpages.h"

#include <QAction>
#include <QMenuBar>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QSettings>

class TestResultsPrint : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void printsThroughCups();
    void cancelledPrintsNothing();

private:
    QString lpstat(const QStringList &arguments) const;
    QStringList outputFiles() const;

    QString m_queue, m_spool, m_out;
};

void TestResultsPrint::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QSettings().clear();
    m_queue = qEnvironmentVariable("VELGO_PRINT_QUEUE");
    m_spool = qEnvironmentVariable("VELGO_CUPS_SPOOL");
    m_out = qEnvironmentVariable("VELGO_CUPS_PDF_OUT");
    if (m_queue.isEmpty() || m_spool.isEmpty() || m_out.isEmpty() || qEnvironmentVariableIsEmpty("CUPS_SERVER"))
        QFAIL("no print server: run under scripts/cups.sh (. scripts/cups.sh; velgo_start_cups), as scripts/test.sh does");
    QVERIFY2(QPrinterInfo::availablePrinterNames().contains(m_queue), qPrintable(QPrinterInfo::availablePrinterNames().join(QLatin1Char(' '))));
}

QString TestResultsPrint::lpstat(const QStringList &arguments) const
{
    QProcess p;
    p.start(QStringLiteral("lpstat"), arguments);
    if (!p.waitForFinished(30000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

QStringList TestResultsPrint::outputFiles() const
{
    return QDir(m_out).entryList({QStringLiteral("*.pdf")}, QDir::Files);
}

namespace {

QAction *printAction(TeacherWindow &window)
{
    for (QAction *menu : window.menuBar()->actions()) {
        for (QAction *action : menu->menu() ? menu->menu()->actions() : QList<QAction *>()) {
            if (action->shortcut() == QKeySequence(QKeySequence::Print))
                return action;
        }
    }
    return nullptr;
}

} // namespace

void TestResultsPrint::printsThroughCups()
{
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("база"));
    fixture::writeCleanBase(base);
    fixture::writeLines(QDir(base).filePath(QStringLiteral("rezultat.txt")), fixture::classLines());
    fixture::writeBytes(QDir(base).filePath(QStringLiteral("otvety.jsonl")), fixture::jsonLines(fixture::classRecords()));
    RecordingSound sound;
    TeacherWindow window(sound, [] { return false; });
    QVERIFY(window.openBase(base));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QStringList before = outputFiles();
    const QString finishedBefore = lpstat({QStringLiteral("-W"), QStringLiteral("completed"), QStringLiteral("-o"), m_queue});
    QAction *print = printAction(window);
    QVERIFY(print);
    {
        dialogs::ScriptedDialogs scripted;
        scripted.answer(m_queue);
        print->trigger();
        QCOMPARE(scripted.texts(dialogs::Kind::Print), QStringList{QStringLiteral("Результаты учеников")});
    }
    ResultsView *view = resultsViewOf(window);
    QCOMPARE(window.pages()->currentWidget()->findChild<ResultsView *>(), view);
    QCOMPARE(view->savedLabel()->text(), QStringLiteral("Отчёт отправлен на печать: ") + m_queue);

    // The queue finishes the job: it is listed among the completed ones.
    QString job;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            const QString done = lpstat({QStringLiteral("-W"), QStringLiteral("completed"), QStringLiteral("-o"), m_queue});
            for (const QString &line : done.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
                if (!finishedBefore.contains(line))
                    job = line.section(QLatin1Char(' '), 0, 0);
            }
            return !job.isEmpty();
        }(),
        90000);
    const int id = job.section(QLatin1Char('-'), -1).toInt();
    QVERIFY2(id > 0, qPrintable(job));

    // The document as the program sent it: the report, in text.
    const QString sent = QDir(m_spool).filePath(QStringLiteral("d%1-001").arg(id, 5, 10, QLatin1Char('0')));
    QVERIFY2(QFileInfo::exists(sent), qPrintable(sent));
    QVERIFY(textfile::readBytes(sent).startsWith("%PDF"));
    const QString text = fixture::pdfText(sent).simplified();
    view->setShowUnfinished(false);
    for (const QString &expected : {QStringLiteral("Результаты учеников"), QStringLiteral("Показано ") + view->counts().text(),
                                    QStringLiteral("Алёна Петрова"), QStringLiteral("Пётр, 5А"), QStringLiteral("Распределение баллов")})
        QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" not in: ") + text));

    // cups-pdf made its PDF of the job; it is removed again.
    QStringList made;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            made.clear();
            for (const QString &name : outputFiles()) {
                if (!before.contains(name))
                    made.append(name);
            }
            return !made.isEmpty();
        }(),
        30000);
    QCOMPARE(made.size(), 1);
    const QString pdf = QDir(m_out).filePath(made.first());
    QVERIFY(textfile::readBytes(pdf).startsWith("%PDF"));
    QVERIFY(QFile::remove(pdf));
}

// Closing the preview without printing sends no job.
void TestResultsPrint::cancelledPrintsNothing()
{
    fixture::ResultsPage page;
    const QString jobs = lpstat({QStringLiteral("-W"), QStringLiteral("all"), QStringLiteral("-o"), m_queue});
    dialogs::ScriptedDialogs scripted; // no answer: cancelled
    page.view->printReport();
    QCOMPARE(scripted.asked().size(), 1);
    QVERIFY(page.view->savedLabel()->isHidden());
    QTest::qWait(500);
    QCOMPARE(lpstat({QStringLiteral("-W"), QStringLiteral("all"), QStringLiteral("-o"), m_queue}), jobs);
}

QTEST_MAIN(TestResultsPrint)
#include "tst_resultsprint.moc"
