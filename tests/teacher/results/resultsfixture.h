// A class's results for the Results page's export and report tests: two lessons, finished and
// unfinished exercises, a negative score, a line that cannot be read, and one pupil under three
// spellings ("Алёна Петрова", "алена петрова", "Алёна  Петрова"); the page opened on it offscreen,
// and the PDF tools (pdftotext, pdftoppm) the tests read the reports back with.
#pragma once

#include "answersfixture.h"
#include "basefixture.h"
#include "teacher/results/resultsview.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <memory>

namespace fixture {

inline QStringList classLines()
{
    return {QStringLiteral("05.03.2026,9:07:03,Алёна Петрова-40  баллов."),
            QStringLiteral("05.03.2026,9:31:10,Пётр, 5А--10  баллов."),
            QStringLiteral("05.03.2026,10:02:44,алена петрова-80  баллов."),
            QStringLiteral("06.03.2026,11:00:00,Ваня-120  баллов."),
            QStringLiteral("строка, которую правили руками"),
            QStringLiteral("09.03.2026,8:15:00,Алёна  Петрова-160  баллов.")};
}

// Answers for most lines (two lessons), and one exercise of Пётр left unfinished.
inline QList<answers::Record> classRecords()
{
    answers::Record a = record("05.03.2026", "9:07:03", "Алёна Петрова", 40, "Животные");
    a.questions = {question(1, "кот", {"2-900", "1+2000"}), question(2, "пёс", {"1-700", "3-400", "2+1500"})};
    answers::Record p = record("05.03.2026", "9:31:10", "Пётр, 5А", -10, "Животные");
    p.questions = {question(1, "кот", {"2-1000", "1+1200"}), question(2, "пёс", {"2+800"})};
    answers::Record b = record("05.03.2026", "10:02:44", "алена петрова", 80, "Животные");
    b.questions = {question(1, "кот", {"1+900"}), question(2, "пёс", {"1-600", "2+1300"})};
    answers::Record v = record("06.03.2026", "11:00:00", "Ваня", 120, "Цвета");
    v.questions = {question(1, "красный", {"1+700"}), question(2, "синий", {"3-500", "2+900"})};
    answers::Record c = record("09.03.2026", "8:15:00", "Алёна  Петрова", 160, "Цвета");
    c.questions = {question(1, "красный", {"2-800", "1+1700"}), question(2, "синий", {"2+600"})};
    answers::Record left = record("07.03.2026", "12:30:00", "Пётр, 5А", 20, "Цвета", false);
    left.questions = {question(1, "красный", {"1+1500"})};
    return {a, p, b, v, c, left};
}

// A base folder with those results, and the Results page opened on it.
struct ResultsPage
{
    QTemporaryDir dir;
    QString base;
    std::unique_ptr<ResultsView> view;

    explicit ResultsPage(const QStringList &lines = classLines(), const QList<answers::Record> &records = classRecords())
    {
        base = dir.filePath(QStringLiteral("база"));
        writeCleanBase(base);
        writeLines(QDir(base).filePath(QStringLiteral("rezultat.txt")), lines);
        writeBytes(QDir(base).filePath(QStringLiteral("otvety.jsonl")), jsonLines(records));
        view = std::make_unique<ResultsView>();
        view->resize(1000, 700);
        view->show();
        regional::RegionalSettings ru;
        ru.shortDate = QStringLiteral("dd.MM.yyyy");
        view->setBase(base, ru);
    }

    QString path(const QString &name) const { return dir.filePath(name); }
};

// A program of poppler-utils, or a failed test naming the package.
inline QString popplerTool(const char *name)
{
    const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
    if (found.isEmpty())
        qFatal("%s (poppler-utils) is needed", name);
    return found;
}

// The text of a PDF file, in reading order with the layout kept (pdftotext -layout).
inline QString pdfText(const QString &pdf)
{
    QProcess p;
    p.start(popplerTool("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        qFatal("pdftotext failed on %s", qPrintable(pdf));
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace fixture
