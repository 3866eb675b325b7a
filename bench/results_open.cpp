// Opening a results file of 100 000 lines in the teacher's results view: from the call until the
// table is painted with its rows, charts and filters filled; then one appended line followed,
// and a sort by date. Then the same with an answers file of a record for each line (ten
// questions each, five lessons): open and show, until every row shows its lesson (the records
// are read behind the shown table), and one lesson chosen until its page "По вопросам" is
// painted. Runs offscreen; prints milliseconds (median of five).
#include "lessonbase/answerrecord.h"
#include "lessonbase/resultline.h"
#include "platform/textfile.h"
#include "teacher/results/questionsview.h"
#include "teacher/results/resultslog.h"
#include "teacher/results/resultsmodel.h"
#include "teacher/results/resultsview.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

const QStringList lessons{QStringLiteral("Животные"), QStringLiteral("Цвета"), QStringLiteral("Числа"), QStringLiteral("Семья"),
                          QStringLiteral("Погода")};

// The exercise of line `i` as the quiz records it: ten of the lesson's 35 tasks, a few wrong
// choices, a silent one now and then, its start and end, the pupil's machine.
answers::Record exerciseOf(int i, const QString &line, const regional::RegionalSettings &settings)
{
    const results::ResultRecord parsed = results::parseResultLine(line, settings);
    answers::Record r;
    r.date = parsed.dateText;
    r.time = parsed.timeText;
    r.name = parsed.name;
    r.score = parsed.score;
    r.lessonEntry = r.lessonFolder = lessons.at(i % lessons.size());
    r.taskCount = 35;
    r.ended = QDateTime(parsed.date, parsed.time, Qt::OffsetFromUTC, 3 * 3600);
    r.began = r.ended.addSecs(-300 - i % 200);
    r.host = QStringLiteral("класс-%1").arg(i % 12);
    r.programVersion = QStringLiteral("1.0");
    for (int q = 0; q < 10; ++q) {
        answers::Question question;
        question.taskNo = ((i / 5) * 11 + q * 3) % 35 + 1;
        question.answer = QStringLiteral("ответ %1").arg(question.taskNo);
        const int wrong = (i + q) % 4 == 0 ? (i % 3) : 0;
        for (int w = 0; w < wrong; ++w)
            question.choices.append(answers::Choice{(question.taskNo + w) % 35 + 1, false, 800 + 300 * w});
        question.choices.append(answers::Choice{question.taskNo, true, 1500 + (i * 13 + q * 101) % 4000});
        question.hints = (i + q) % 9 == 0 ? 1 : 0;
        question.sound = (i + q) % 50 == 0 ? answers::SoundState::NoOutput : answers::SoundState::Played;
        r.order.append(question.taskNo);
        r.questions.append(question);
    }
    return r;
}

// The results file of `lines` lines and, when `answersPath` is given, a record for each line.
void writeResults(const QString &path, int lines, const QString &answersPath = {})
{
    regional::RegionalSettings ru;
    ru.shortDate = QStringLiteral("dd/MM/yyyy");
    const QStringList names{QStringLiteral("Аня"), QStringLiteral("Пётр, 5А"), QStringLiteral("Анна-Мария"), QStringLiteral("Ваня"),
                            QStringLiteral("Неизвестный"), QStringLiteral("Оля Смирнова"), QStringLiteral("Гоша")};
    QByteArray bytes, records;
    QDateTime at(QDate(2020, 9, 1), QTime(8, 30, 0));
    for (int i = 0; i < lines; ++i) {
        at = at.addSecs(600 + (i * 37) % 900);
        const QString line = results::resultLine(at, names.at(i % names.size()) + QString::number(i % 30), (i * 53) % 330 - 100, ru);
        bytes += textfile::encodeLine(line);
        if (!answersPath.isEmpty())
            records += answers::toJsonLine(exerciseOf(i, line, ru));
    }
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    if (!answersPath.isEmpty()) {
        QFile a(answersPath);
        a.open(QIODevice::WriteOnly);
        a.write(records);
    }
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// Milliseconds from opening the base folder in a shown view to its table drawn.
double openAndShow(ResultsView &view, const QString &base, const regional::RegionalSettings &ru)
{
    view.resize(1100, 700);
    view.show();
    QElapsedTimer t;
    t.start();
    view.setBase(base, ru);
    view.table()->viewport()->repaint();
    QCoreApplication::processEvents();
    return t.nsecsElapsed() / 1e6;
}

// The view on `lines` result lines with a record each: open and show, then one lesson's questions.
int withAnswers(int lines, const regional::RegionalSettings &ru)
{
    QTemporaryDir dir;
    writeResults(QDir(dir.path()).filePath(QStringLiteral("rezultat.txt")), lines, answers::filePath(dir.path()));
    QList<double> open, filled, questions, follow;
    for (int run = 0; run < 5; ++run) {
        ResultsView view;
        QElapsedTimer t;
        t.start();
        open.append(openAndShow(view, dir.path(), ru));
        // The records are read behind the shown table; then each row shows its lesson.
        if (view.model()->readingAnswers()) {
            QEventLoop wait;
            QObject::connect(view.model(), &ResultsModel::answersRead, &wait, &QEventLoop::quit, Qt::QueuedConnection);
            wait.exec();
        }
        view.table()->viewport()->repaint();
        filled.append(t.nsecsElapsed() / 1e6);
        if (view.model()->answers(lines - 1) == nullptr)
            return std::printf("the last line has no record\n"), 1;

        view.tabs()->setCurrentWidget(view.questions());
        QCoreApplication::processEvents();
        t.restart();
        view.setLessonFilter(lessons.at(run % lessons.size()));
        view.questions()->table()->viewport()->repaint();
        QCoreApplication::processEvents();
        questions.append(t.nsecsElapsed() / 1e6);
        if (view.questions()->table()->rowCount() != 35)
            return std::printf("wrong question count %d\n", view.questions()->table()->rowCount()), 1;

        // A pupil finishes: the result line, then its record, each followed as the page sees it.
        const QString line = QStringLiteral("01/01/2030,9:0%1:00,Новенький-20  баллов.").arg(run);
        t.restart();
        results::appendResultLine(QDir(dir.path()).filePath(QStringLiteral("rezultat.txt")), line);
        view.refresh();
        answers::appendRecord(answers::filePath(dir.path()), exerciseOf(run, line, ru));
        view.refresh();
        view.questions()->table()->viewport()->repaint();
        follow.append(t.nsecsElapsed() / 1e6);
    }
    std::printf("results view with answers, %d lines and records: open and show %.0f ms, every lesson shown %.0f ms, "
                "questions of one lesson %.0f ms, a line and its record appended %.0f ms (medians of 5)\n",
                lines, median(open), median(filled), median(questions), median(follow));
    std::printf("answers_open_ms %.0f\nanswers_filled_ms %.0f\nanswers_questions_ms %.0f\n", median(open), median(filled),
                median(questions));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const int lines = 100000;
    writeResults(QDir(dir.path()).filePath(QStringLiteral("rezultat.txt")), lines);
    regional::RegionalSettings ru;
    ru.shortDate = QStringLiteral("dd/MM/yyyy");

    QList<double> read, open, follow, sort;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer t;
        t.start();
        ResultsLog log(QDir(dir.path()).filePath(QStringLiteral("rezultat.txt")), ru);
        log.refresh();
        read.append(t.nsecsElapsed() / 1e6);
    }
    for (int run = 0; run < 5; ++run) {
        ResultsView view;
        open.append(openAndShow(view, dir.path(), ru));
        QElapsedTimer t;
        if (view.model()->rowCount() < lines)
            return std::printf("wrong row count %d\n", view.model()->rowCount()), 1;

        results::appendResultLine(QDir(dir.path()).filePath(QStringLiteral("rezultat.txt")),
                                   QStringLiteral("01.01.2030,9:00:00,Новенький-20  баллов."));
        t.restart();
        view.refresh();
        view.table()->viewport()->repaint();
        follow.append(t.nsecsElapsed() / 1e6);

        t.restart();
        view.table()->sortByColumn(0, Qt::DescendingOrder);
        view.table()->viewport()->repaint();
        sort.append(t.nsecsElapsed() / 1e6);
    }
    std::printf("results file, %d lines: read and parsed %.0f ms\n", lines, median(read));
    std::printf("results view, %d lines: open and show %.0f ms, one appended line %.0f ms, sort by date %.0f ms (medians of 5)\n",
                lines, median(open), median(follow), median(sort));
    return withAnswers(lines, ru);
}
