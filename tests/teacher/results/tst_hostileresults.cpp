// The Results page over results and answers files anyone in the class could have written into:
// scores at and past the integer limits, 20-digit numbers, huge counts and times, NaN and 1e308
// in the JSON, a Ctrl-Z in the middle, 100 MB without a line end, names in other alphabets, as
// rich text, with direction overrides. Each row is read by the page's own data (the model, as the
// page reads it, then refreshed as when a file changes) and shows what the page would show, in
// bounded time and memory (each row's peak resident memory measured from /proc/self/status).
// Then the page itself offscreen over the worst of them, and both files replaced by larger ones
// while the page is open, also in the middle of its reading.
#include "answersfixture.h"
#include "basefixture.h"
#include "lessonbase/resultline.h"
#include "platform/displaytext.h"
#include "teacher/results/resultscharts.h"
#include "teacher/results/resultsmodel.h"
#include "teacher/results/resultsview.h"
#include "teacher/results/summary.h"

#include <QBarCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QTableView>
#include <QTest>

#include <cstdio>

class TestHostileResults : public QObject
{
    Q_OBJECT
private slots:
    void hostileFiles_data();
    void hostileFiles();
    void pageOverHostileFiles();
    void filesReplacedWhileOpen();
};

namespace {

// The sanitizer build runs the same code several times slower.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELGO_SLOW_BUILD
#endif
#endif
#ifdef VELGO_SLOW_BUILD
constexpr int slower = 5;
#else
constexpr int slower = 1;
#endif

// Every row stays under these. Measured here: the rows with a 100 MB tail (a sparse file, so
// the reading itself is what costs) +1-4 MB and 170-320 ms (results file), +8 MB and 55-70 ms
// (answers file), +5 MB and 230 ms, +10 MB and 65 ms under the sanitizers; a record of
// megabytes of text +20 MB and 70 ms (+34 MB, 90 ms); the other rows under 1 MB and a few
// milliseconds. Before, one crafted score alone took gigabytes.
constexpr qint64 maxPeakKb = 64 * 1024;
constexpr qint64 maxMs = 1000 * slower;
// A refresh that finds nothing new reads nothing again, however long the unfinished tail.
constexpr qint64 maxIdleRefreshMs = 50 * slower;

const regional::RegionalSettings settings;

QByteArray lines(const QStringList &texts)
{
    return fixture::linesBytes(texts);
}

QString line(int minute, const QString &name, const QString &score)
{
    return QStringLiteral("05.03.2004,9:%1:00,%2-%3  баллов.").arg(minute, 2, 10, QLatin1Char('0')).arg(name, score);
}

answers::Record exercise(int minute, const QString &name, int score, const QString &lesson = QStringLiteral("Урок"))
{
    answers::Record r = fixture::record(QStringLiteral("05.03.2004"), QStringLiteral("9:%1:00").arg(minute, 2, 10, QLatin1Char('0')), name,
                                        score, lesson);
    r.questions = {fixture::question(1, QStringLiteral("слово1"), {QStringLiteral("2-900"), QStringLiteral("1+1500")}),
                   fixture::question(2, QStringLiteral("слово2"), {QStringLiteral("2+2500")})};
    return r;
}

// The peak resident memory from now on, in kB: the peak is set back to the present by
// /proc/self/clear_refs (Linux 4.0 on).
class PeakMemory
{
public:
    PeakMemory()
    {
        FILE *f = std::fopen("/proc/self/clear_refs", "w");
        m_reset = f && std::fputs("5", f) >= 0;
        if (f)
            m_reset = (std::fclose(f) == 0) && m_reset;
        m_start = field("VmRSS:");
    }
    // The growth of the peak over the memory at the start.
    qint64 growthKb() const { return field("VmHWM:") - (m_reset ? m_start : 0); }

    static qint64 field(const char *name)
    {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return 0;
        for (const QByteArray &l : status.readAll().split('\n')) {
            if (l.startsWith(name))
                return l.mid(qstrlen(name)).trimmed().split(' ').first().toLongLong();
        }
        return 0;
    }

private:
    bool m_reset = false;
    qint64 m_start = 0;
};

// A file `mb` megabytes longer, with no line end in what was added (a sparse run of zero bytes:
// made at once, read like any other).
void addTail(const QString &path, int mb)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.resize(f.size() + qint64(mb) * 1024 * 1024));
}


QList<const results::ResultRecord *> finishedLines(const ResultsModel &model)
{
    QList<const results::ResultRecord *> out;
    for (int row = 0; row < model.lineCount(); ++row)
        out.append(&model.record(row));
    return out;
}

QList<const answers::Record *> allRecords(const ResultsModel &model)
{
    QList<const answers::Record *> out;
    for (int row = 0; row < model.rowCount(); ++row) {
        if (const answers::Record *r = model.answers(row))
            out.append(r);
    }
    return out;
}

// The bands hold every readable line once, each in the band its score lies in.
void checkBands(const QList<summary::Band> &bands, const QList<const results::ResultRecord *> &records)
{
    QVERIFY(bands.size() <= summary::maxBands + 2);
    qsizetype readable = 0, counted = 0;
    for (const results::ResultRecord *r : records) {
        if (!r->ok)
            continue;
        ++readable;
        QVERIFY(std::any_of(bands.begin(), bands.end(), [r](const summary::Band &b) { return r->score >= b.from && r->score <= b.to; }));
    }
    for (const summary::Band &b : bands)
        counted += b.count;
    QCOMPARE(counted, readable);
}

} // namespace

void TestHostileResults::hostileFiles_data()
{
    QTest::addColumn<QByteArray>("results");
    QTest::addColumn<QByteArray>("answers");
    QTest::addColumn<int>("resultsTailMb"); // without a line end, after the lines
    QTest::addColumn<int>("answersTailMb");
    QTest::addColumn<int>("lineCount");
    QTest::addColumn<int>("broken");
    QTest::addColumn<int>("ctrlZLine");
    QTest::addColumn<int>("skipped");
    QTest::addColumn<QStringList>("bandLabels"); // empty: not checked
    QTest::addColumn<QStringList>("cells");      // "row|column|text as shown"
    QTest::addColumn<QStringList>("questions");  // "task|column|text" of the figures per question

    QStringList class9;
    for (int i = 0; i < 9; ++i)
        class9.append(line(i, QStringLiteral("Аня"), QStringLiteral("20")));

    QTest::newRow("a score at the int limit")
        << lines(class9 + QStringList{line(9, QStringLiteral("Петя"), QStringLiteral("2147483647"))}) << QByteArray() << 0 << 0
        << 10 << 0 << 0 << 0 << QStringList{QStringLiteral("20"), QStringLiteral("больше 39")}
        << QStringList{QStringLiteral("9|3|2147483647")} << QStringList();
    QTest::newRow("a score at the negative limit")
        << lines(class9 + QStringList{line(9, QStringLiteral("Петя"), QStringLiteral("-2147483648"))}) << QByteArray() << 0 << 0
        << 10 << 0 << 0 << 0 << QStringList{QStringLiteral("меньше 20"), QStringLiteral("20")}
        << QStringList{QStringLiteral("9|3|-2147483648")} << QStringList();
    QTest::newRow("scores past the limit and 20 digits are lines that cannot be read")
        << lines({line(1, QStringLiteral("Петя"), QStringLiteral("2147483648")), line(2, QStringLiteral("Петя"), QStringLiteral("99999999999999999999")),
                  line(3, QStringLiteral("Петя"), QStringLiteral("-99999999999999999999")), line(4, QStringLiteral("Аня"), QStringLiteral("40"))})
        << QByteArray() << 0 << 0 << 4 << 3 << 0 << 0 << QStringList{QStringLiteral("40")}
        << QStringList{QStringLiteral("0|0|строка 1"), QStringLiteral("1|2|не разобрана: ") + line(2, QStringLiteral("Петя"), QStringLiteral("99999999999999999999"))}
        << QStringList();
    QStringList spread;
    for (int i = 0; i < 40; ++i)
        spread.append(line(i, QStringLiteral("Ученик%1").arg(i), QString::number(i * 5)));
    spread += {line(40, QStringLiteral("Петя"), QStringLiteral("2147483647")), line(41, QStringLiteral("Петя"), QStringLiteral("-2147483647")),
               line(42, QStringLiteral("Петя"), QStringLiteral("1000000000")), line(43, QStringLiteral("Петя"), QStringLiteral("-20000000"))};
    QTest::newRow("the class in the middle, crafted scores far out both ways")
        << lines(spread) << QByteArray() << 0 << 0 << 44 << 0 << 0 << 0
        << QStringList{QStringLiteral("меньше 0"), QStringLiteral("0"), QStringLiteral("20"), QStringLiteral("40"), QStringLiteral("60"),
                       QStringLiteral("80"), QStringLiteral("100"), QStringLiteral("120"), QStringLiteral("140"), QStringLiteral("160"),
                       QStringLiteral("180"), QStringLiteral("больше 199")}
        << QStringList() << QStringList();

    // What an old editor left: a Ctrl-Z and more than 128 bytes after it, which the quiz's
    // append keeps; the quiz's lines go on after it.
    const QByteArray junk = "\x1a" + QByteArray(200, 'x');
    QTest::newRow("a Ctrl-Z in the middle")
        << lines(class9.mid(0, 5)) + junk << QByteArray() << 0 << 0 << 11 << 1 << 6 << 0 << QStringList()
        << QStringList{QStringLiteral("5|2|не разобрана: [U+001A]") + QString(200, QLatin1Char('x')), QStringLiteral("10|2|Боря")}
        << QStringList();
    QTest::newRow("a Ctrl-Z at the end: the junk after it is not a line")
        << lines(class9.mid(0, 3)) + "\x1a\x1a old editor's tail" << QByteArray() << 0 << 0 << 3 << 0 << 0 << 0 << QStringList()
        << QStringList() << QStringList();
    QTest::newRow("100 MB of the results file without a line end")
        << lines(class9.mid(0, 3)) << QByteArray() << 100 << 0 << 4 << 1 << 0 << 0 << QStringList()
        << QStringList{QStringLiteral("2|4|—"), QStringLiteral("3|0|строка 4")} << QStringList();

    const QByteArray three = fixture::jsonLines({exercise(0, QStringLiteral("Аня"), 20), exercise(1, QStringLiteral("Аня"), 20),
                                                 exercise(2, QStringLiteral("Аня"), 20)});
    QTest::newRow("100 MB of the answers file without a line end")
        << lines(class9.mid(0, 3)) << three << 0 << 100 << 3 << 0 << 0 << 0 << QStringList()
        << QStringList{QStringLiteral("0|4|Урок"), QStringLiteral("2|4|Урок")} << QStringList{QStringLiteral("1|7|путают с «слово2»")};

    answers::Record huge = exercise(0, QStringLiteral("Аня"), 20);
    for (answers::Question &q : huge.questions) {
        q.hints = 2147483647;
        q.repeats = 2147483647;
        for (answers::Choice &c : q.choices)
            c.ms = 9200000000000000000LL;
    }
    answers::Record negative = exercise(1, QStringLiteral("Аня"), 20);
    negative.questions.first().hints = -2147483647;
    negative.questions.first().choices.last().ms = -5;
    negative.questions.append(fixture::question(2147483647, QStringLiteral("вне сетки"), {QStringLiteral("2147483647-1")}));
    negative.questions.append(fixture::question(-1, QStringLiteral("вне сетки"), {QStringLiteral("-1-1")}));
    answers::Record huge2 = huge;
    huge2.time = QStringLiteral("9:02:00");
    // A time near the limit shows as the number it is (with the Russian digit groups).
    const QString hugeTime = QLocale(QLocale::Russian).toString(9.2e15, 'f', 1) + QStringLiteral(" с");
    QTest::newRow("huge counts and times in a record")
        << lines(class9.mid(0, 3)) << fixture::jsonLines({huge, negative, huge2}) << 0 << 0 << 3 << 0 << 0 << 0 << QStringList()
        << QStringList{QStringLiteral("0|4|Урок"), QStringLiteral("1|4|Урок"), QStringLiteral("2|4|Урок")}
        << QStringList{QStringLiteral("1|5|4294967294"), QStringLiteral("1|6|") + hugeTime, QStringLiteral("2|5|4294967294"),
                       QStringLiteral("1|2|3"), QStringLiteral("2|6|") + hugeTime};

    QByteArray oddJson = fixture::jsonLines({exercise(0, QStringLiteral("Аня"), 20)});
    oddJson += "{\"v\":1,\"finished\":true,\"date\":\"05.03.2004\",\"time\":\"9:01:00\",\"name\":\"Аня\",\"score\":NaN}\n";
    oddJson += QByteArray(fixture::jsonLines({exercise(1, QStringLiteral("Аня"), 20)})).replace("\"ms\":1500", "\"ms\":1e308");
    oddJson += "{\"v\":1,\"score\":1e30,\"questions\":[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]}\n";
    oddJson += "{\"v\":99999999999999999999999999}\n[1,2]\n\"just a text\"\n";
    QTest::newRow("NaN, 1e308 and stranger things in the JSON")
        << lines(class9.mid(0, 2)) << oddJson << 0 << 0 << 2 << 0 << 0 << 4 << QStringList()
        << QStringList{QStringLiteral("0|4|Урок"), QStringLiteral("1|4|Урок")} << QStringList{QStringLiteral("2|6|2,5 с")};

    // Megabytes of text where a record holds a lesson's name or a pupil's: kept as far as a cell
    // shows it.
    answers::Record longLesson = exercise(0, QStringLiteral("Аня"), 20, QString(1 << 20, QChar(0x043B)));
    answers::Record longName = exercise(30, QString(1 << 20, QChar(0x0438)), 0);
    longName.finished = false;
    const QString cutLesson = QString(displaytext::maxShown - 1, QChar(0x043B)) + QChar(0x2026);
    const QString cutName = QString(displaytext::maxShown - 1, QChar(0x0438)) + QChar(0x2026);
    QTest::newRow("megabytes of text in a record")
        << lines(class9.mid(0, 1)) << fixture::jsonLines({longLesson, longName}) << 0 << 0 << 1 << 0 << 0 << 0 << QStringList()
        << QStringList{QStringLiteral("0|4|") + cutLesson, QStringLiteral("1|2|") + cutName} << QStringList();

    // The results file in UTF-8 (a teacher's editor saved it so): characters Windows-1251 lacks.
    const QString img = QStringLiteral("<img src=\"/usr/share/pixmaps/debian-logo.png\">");
    QByteArray utf8Lines;
    for (const QString &l : {line(0, img, QStringLiteral("20")), line(1, QStringLiteral("\u202EАня\u2066"), QStringLiteral("20")),
                             QStringLiteral("%1 и всё").arg(img), line(3, QStringLiteral("Zoë Әлия 🌸"), QStringLiteral("20"))})
        utf8Lines += l.toUtf8() + "\r\n";
    QTest::newRow("names as rich text, with overrides, in other alphabets")
        << utf8Lines
        << fixture::jsonLines({exercise(1, QStringLiteral("\u202EАня\u2066"), 20, QStringLiteral("<b>Урок</b>\u202E")),
                               exercise(3, QStringLiteral("Zoë Әлия 🌸"), 20)})
        << 0 << 0 << 4 << 1 << 0 << 0 << QStringList()
        << QStringList{QStringLiteral("0|2|") + img, QStringLiteral("1|2|[U+202E]Аня[U+2066]"), QStringLiteral("1|4|<b>Урок</b>[U+202E]"),
                       QStringLiteral("2|2|не разобрана: ") + img + QStringLiteral(" и всё"), QStringLiteral("3|2|Zoë Әлия 🌸"),
                       QStringLiteral("3|4|Урок")}
        << QStringList();
}

void TestHostileResults::hostileFiles()
{
    QFETCH(QByteArray, results);
    QFETCH(QByteArray, answers);
    QFETCH(int, resultsTailMb);
    QFETCH(int, answersTailMb);
    QFETCH(int, lineCount);
    QFETCH(int, broken);
    QFETCH(int, ctrlZLine);
    QFETCH(int, skipped);
    QFETCH(QStringList, bandLabels);
    QFETCH(QStringList, cells);
    QFETCH(QStringList, questions);

    QTemporaryDir base;
    const QString resultsPath = results::filePath(base.path()), answersPath = answers::filePath(base.path());
    fixture::writeBytes(resultsPath, results);
    if (!answers.isEmpty() || answersTailMb > 0)
        fixture::writeBytes(answersPath, answers);
    if (resultsTailMb > 0)
        addTail(resultsPath, resultsTailMb);
    if (answersTailMb > 0)
        addTail(answersPath, answersTailMb);
    if (ctrlZLine > 0) {
        // The quiz's own append goes on after the junk.
        for (int i = 0; i < 5; ++i)
            results::appendResultLine(resultsPath, line(50 + i, QStringLiteral("Боря"), QStringLiteral("40")));
    }

    const PeakMemory memory;
    QElapsedTimer clock;
    clock.start();
    ResultsModel model;
    model.setFile(resultsPath, settings, answersPath);
    model.finishReading();
    model.refresh();
    const QList<summary::Band> bands = summary::scoreBands(finishedLines(model));
    const QList<questionstats::TaskFigures> figures = model.taskFigures(allRecords(model));
    const qint64 ms = clock.elapsed();
    const qint64 peakKb = memory.growthKb();
    std::printf("    %s: %lld ms, peak +%lld kB\n", QTest::currentDataTag(), ms, peakKb);
    QVERIFY2(ms < maxMs, qPrintable(QString::number(ms)));
    QVERIFY2(peakKb < maxPeakKb, qPrintable(QString::number(peakKb)));

    QCOMPARE(model.lineCount(), lineCount);
    QCOMPARE(model.brokenCount(), broken);
    QCOMPARE(model.ctrlZLine(), ctrlZLine);
    QCOMPARE(model.ctrlZWarning().contains(QStringLiteral("строке %1 ").arg(ctrlZLine)), ctrlZLine > 0);
    QCOMPARE(model.skippedAnswers(), skipped);
    checkBands(bands, finishedLines(model));
    if (!bandLabels.isEmpty()) {
        QStringList labels;
        for (const summary::Band &b : bands)
            labels.append(b.label);
        QCOMPARE(labels, bandLabels);
    }
    for (const QString &cell : cells) {
        const QStringList f = cell.split(QLatin1Char('|'));
        QCOMPARE(model.cellText(f.at(0).toInt(), f.at(1).toInt()), f.mid(2).join(QLatin1Char('|')));
    }
    for (const QString &q : questions) {
        const QStringList f = q.split(QLatin1Char('|'));
        const auto task = std::find_if(figures.begin(), figures.end(), [&](const auto &t) { return t.taskNo == f.at(0).toInt(); });
        QVERIFY(task != figures.end());
        QCOMPARE(questionstats::rowTexts(*task).at(f.at(1).toInt()), f.at(2));
    }
    QVERIFY(figures.size() <= lesson::maxTasks);

    // A refresh with nothing new reads nothing again, also behind a tail without its line end.
    clock.restart();
    QVERIFY(!model.refresh());
    QVERIFY2(clock.elapsed() < maxIdleRefreshMs, qPrintable(QString::number(clock.elapsed())));

    // A tail that gets its line end at last: for the answers file a line too long to be a
    // record, skipped; the record after it is read.
    if (answersTailMb > 0) {
        fixture::appendBytes(answersPath, "\n" + fixture::jsonLines({exercise(5, QStringLiteral("Вика"), 60)}));
        fixture::appendBytes(resultsPath, lines({line(5, QStringLiteral("Вика"), QStringLiteral("60"))}));
        clock.restart();
        QVERIFY(model.refresh());
        QVERIFY(clock.elapsed() < maxMs);
        model.finishReading();
        QCOMPARE(model.skippedAnswers(), skipped + 1);
        QCOMPARE(model.lineCount(), lineCount + 1);
        QCOMPARE(model.cellText(lineCount, ResultsModel::LessonColumn), QStringLiteral("Урок"));
    }
}

// The page itself over the worst of it: a Ctrl-Z in the middle, a crafted score at the limit, a
// name as rich text, names with overrides.
void TestHostileResults::pageOverHostileFiles()
{
    QTemporaryDir base;
    const QString resultsPath = results::filePath(base.path());
    const QString img = QStringLiteral("<img src=\"/usr/share/pixmaps/debian-logo.png\">");
    fixture::writeBytes(resultsPath, lines({line(0, QStringLiteral("Аня"), QStringLiteral("20")), line(1, img, QStringLiteral("2147483647")),
                                            QStringLiteral("мусор ") + img})
                                         + "\x1a" + QByteArray(300, 'x'));
    for (int i = 0; i < 7; ++i)
        results::appendResultLine(resultsPath, line(10 + i, i % 2 ? QStringLiteral("петя ") : QStringLiteral("Петя"), QString::number(-2147483647 + i)));
    fixture::writeBytes(answers::filePath(base.path()),
                        fixture::jsonLines({exercise(0, QStringLiteral("Аня"), 20, QStringLiteral("<b>Урок</b>"))}));

    ResultsView view;
    view.resize(1100, 700);
    view.show();
    QElapsedTimer clock;
    clock.start();
    view.setBase(base.path(), settings);
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QVERIFY(clock.elapsed() < maxMs);

    QCOMPARE(view.model()->lineCount(), 11);
    QVERIFY2(view.status()->text().contains(QStringLiteral("В rezultat.txt 11 строк")), qPrintable(view.status()->text()));
    QVERIFY(view.warning()->isVisible());
    QCOMPARE(view.warning()->textFormat(), Qt::PlainText);
    QVERIFY2(view.warning()->text().contains(QStringLiteral("В строке 4 файла rezultat.txt")), qPrintable(view.warning()->text()));
    QVERIFY(view.warning()->text().contains(QStringLiteral("строки с 4-й по 11-ю (8)")));

    // The spread: a handful of bars, whatever the scores.
    const auto *axis = qobject_cast<QBarCategoryAxis *>(view.charts()->bandsChart()->chart()->axes(Qt::Horizontal).value(0));
    QVERIFY(axis);
    QVERIFY(axis->count() <= summary::maxBands + 2);

    // The name as rich text is its characters: in the cell, the tool tip, the chart's title.
    QCOMPARE(view.table()->model()->index(1, ResultsModel::PupilColumn).data().toString(), img);
    const QString tip = view.table()->model()->index(2, ResultsModel::PupilColumn).data(Qt::ToolTipRole).toString();
    QVERIFY(Qt::mightBeRichText(tip));
    QVERIFY2(tip.contains(QStringLiteral("&lt;img src=")) && !tip.contains(QStringLiteral("<img")), qPrintable(tip));
    view.table()->selectRow(1);
    const QString title = view.charts()->pupilChart()->chart()->title();
    QVERIFY2(title.contains(QStringLiteral("&lt;img")) && !title.contains(QStringLiteral("<img")), qPrintable(title));

    // "Петя" and "петя " are one pupil, under the spelling used most.
    view.table()->clearSelection();
    view.setPupilFilter(QStringLiteral("петя"));
    QCOMPARE(view.filter()->rowCount(), 7);
    QVERIFY(view.charts()->pupilChart()->chart()->title().contains(QStringLiteral("Петя (7 упражнений)")));
    view.setPupilFilter({});
    QCOMPARE(view.lessonBox()->itemText(1), QStringLiteral("<b>Урок</b>"));
    view.setLessonFilter(QStringLiteral("<b>Урок</b>"));
    QCOMPARE(view.filter()->rowCount(), 1);
}

// Both files replaced by larger copies ("mv" over them) while the page is open: the window does
// not wait for the answers file (it is read behind the table), and the page catches up; a file
// replaced in the middle of a reading is read again at once, not left stale until the next line.
void TestHostileResults::filesReplacedWhileOpen()
{
    QTemporaryDir base;
    const QString resultsPath = results::filePath(base.path()), answersPath = answers::filePath(base.path());
    QStringList texts;
    QList<answers::Record> records;
    for (int i = 0; i < 3; ++i) {
        texts.append(line(i % 60, QStringLiteral("Ученик%1").arg(i), QStringLiteral("20")));
        records.append(exercise(i % 60, QStringLiteral("Ученик%1").arg(i), 20));
    }
    fixture::writeBytes(resultsPath, lines(texts));
    fixture::writeBytes(answersPath, fixture::jsonLines(records));
    ResultsView view;
    view.resize(1000, 700);
    view.show();
    view.setBase(base.path(), settings);
    QCOMPARE(view.model()->lineCount(), 3);

    // Copies with 40 000 exercises (the answers file some 30 MB), moved over the files.
    const int big = 40000;
    for (int i = 3; i < big; ++i) {
        texts.append(QStringLiteral("%1.03.2004,9:%2:%3,Ученик%4-20  баллов.")
                         .arg(1 + i / 3600 % 28, 2, 10, QLatin1Char('0'))
                         .arg(i / 60 % 60, 2, 10, QLatin1Char('0'))
                         .arg(i % 60, 2, 10, QLatin1Char('0'))
                         .arg(i));
        answers::Record r = exercise(0, QStringLiteral("Ученик%1").arg(i), 20);
        const results::ResultRecord parsed = results::parseResultLine(texts.last(), settings);
        r.date = parsed.dateText;
        r.time = parsed.timeText;
        records.append(r);
    }
    auto moveOver = [&](const QString &path, const QByteArray &bytes) {
        const QString copy = path + QStringLiteral(".copy");
        fixture::writeBytes(copy, bytes);
        QVERIFY(::rename(QFile::encodeName(copy).constData(), QFile::encodeName(path).constData()) == 0);
    };
    moveOver(resultsPath, lines(texts));
    moveOver(answersPath, fixture::jsonLines(records));
    QElapsedTimer clock;
    clock.start();
    view.refresh();
    const qint64 ms = clock.elapsed();
    std::printf("    refresh after both files were replaced: %lld ms\n", ms);
    QVERIFY2(ms < 2000 * slower, qPrintable(QString::number(ms)));
    QTRY_COMPARE_WITH_TIMEOUT(view.model()->lineCount(), big, 30000 * slower);
    QTRY_VERIFY_WITH_TIMEOUT(!view.model()->readingAnswers(), 60000 * slower);
    QTRY_COMPARE_WITH_TIMEOUT(view.model()->cellText(big - 1, ResultsModel::LessonColumn), QStringLiteral("Урок"), 30000 * slower);
    QCOMPARE(view.model()->cellText(0, ResultsModel::LessonColumn), QStringLiteral("Урок"));

    // A quiz's line comes, and while the page reads it, the file is replaced by a short one: the
    // page reads that one at once (well before the next poll; the sanitizer build is given more).
    bool replaced = false;
    const QMetaObject::Connection hook = connect(view.model(), &QAbstractItemModel::rowsInserted, this, [&] {
        if (replaced)
            return;
        replaced = true;
        moveOver(resultsPath, lines({line(0, QStringLiteral("Ученик0"), QStringLiteral("20")), line(1, QStringLiteral("Ученик1"), QStringLiteral("20"))}));
    });
    results::appendResultLine(resultsPath, line(59, QStringLiteral("Вика"), QStringLiteral("60")));
    view.refresh();
    QVERIFY(replaced);
    disconnect(hook);
    QTRY_COMPARE_WITH_TIMEOUT(view.model()->lineCount(), 2, ResultsView::pollMs / 2 * slower);
    QTest::qWait(ResultsView::pollMs + 500);
    QCOMPARE(view.model()->lineCount(), 2);
    QCOMPARE(view.model()->cellText(1, ResultsModel::PupilColumn), QStringLiteral("Ученик1"));
}

QTEST_MAIN(TestHostileResults)
#include "tst_hostileresults.moc"
