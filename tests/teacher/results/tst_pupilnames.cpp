// Pupils' names on the Results page. A name in any alphabet goes through the real quiz code into
// both files (the line in Windows-1251 with "?" for what it lacks, the record with that and the
// name as typed), and the page joins them and shows the name as typed, also for a record of an
// older quiz that has only the name as typed. Names that differ in letter case, ё/е or spaces
// are one pupil in the filter, the list of pupils and the chart; the table keeps each as written.
#include "answersfixture.h"
#include "fakes.h"
#include "lessonbase/answerrecord.h"
#include "lessonbase/resultline.h"
#include "lessonfixture.h"
#include "quiz/exercise/exercise.h"
#include "teacher/results/pupils.h"
#include "teacher/results/questionsview.h"
#include "teacher/results/resultscharts.h"
#include "teacher/results/resultsmodel.h"
#include "teacher/results/resultsview.h"
#include "teacher/results/summary.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

class TestPupilNames : public QObject
{
    Q_OBJECT
private slots:
    void namesThroughTheQuiz_data();
    void namesThroughTheQuiz();
    void olderRecordsJoinToo();
    void pupilKey_data();
    void pupilKey();
    void onePupilOneName();
};

namespace {

regional::RegionalSettings settings()
{
    regional::RegionalSettings s;
    s.shortDate = QStringLiteral("dd/MM/yyyy");
    s.dateSeparator = QStringLiteral(".");
    return s;
}

const QString lessonEntry = QStringLiteral("Урок первый");

// One exercise of `pupil` in the base folder's lesson "Уроки/L" (ten tasks), all right but the
// first click of each question, finished: both files written by the quiz's own code.
void playExercise(const QString &base, const QString &pupil)
{
    FakeSeams fakes;
    fakes.random.values = {0.05, 0.15, 0.25, 0.35, 0.45, 0.55, 0.65, 0.75, 0.85, 0.95};
    Exercise exercise(fakes.random, fakes.clock);
    exercise.load(pupil, base);
    exercise.loadLesson(QDir(base).filePath(QStringLiteral("Уроки/L")), lessonEntry);
    exercise.begin();
    for (int q = 0; q < 10; ++q) {
        const Exercise::Question question = exercise.next();
        exercise.soundStarted(SoundOutcome::Played);
        fakes.clock.time = fakes.clock.time.addMSecs(900);
        exercise.judge(question.taskNo.toInt() % 10 + 1);
        fakes.clock.time = fakes.clock.time.addMSecs(600);
        exercise.judge(question.taskNo.toInt());
    }
    exercise.next();
    exercise.finish(settings());
}

QList<answers::Record> recordsIn(const QString &base)
{
    QList<answers::Record> out;
    for (const QByteArray &line : textfile::readBytes(answers::filePath(base)).split('\n')) {
        if (const std::optional<answers::Record> r = answers::parseRecord(line))
            out.append(*r);
    }
    return out;
}

} // namespace

void TestPupilNames::namesThroughTheQuiz_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written"); // as the result line holds it

    QTest::newRow("Latin with a diaeresis, Kazakh") << QStringLiteral("Zoë Әлия") << QStringLiteral("Zo? ?лия");
    QTest::newRow("Cyrillic and Chinese") << QStringLiteral("Ли Сяолун 李小龙") << QStringLiteral("Ли Сяолун ???");
    QTest::newRow("an emoji, one sign for two UTF-16 units") << QStringLiteral("Маша 🌸") << QStringLiteral("Маша ?");
    QTest::newRow("Windows-1251 holds it all") << QStringLiteral("Алёна Пётрова") << QStringLiteral("Алёна Пётрова");
}

void TestPupilNames::namesThroughTheQuiz()
{
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QTemporaryDir base;
    writeLesson(base.path(), QStringLiteral("Уроки/L"), 10);
    playExercise(base.path(), typed);

    // The line as the quiz writes it: the format of every copy of the quiz, "?" for what the
    // code page lacks.
    const QByteArray lineBytes = textfile::readBytes(results::filePath(base.path()));
    QCOMPARE(lineBytes, textfile::encode(QStringLiteral("05.03.2004,9:07:18,") + written + QStringLiteral("-100  баллов.")) + "\r\n");
    // The record: the name as the line holds it, and as typed where that differs.
    const QList<answers::Record> records = recordsIn(base.path());
    QCOMPARE(records.size(), 1);
    QCOMPARE(records.first().name, written);
    QCOMPARE(records.first().typed, typed == written ? QString() : typed);
    QCOMPARE(records.first().shownName(), typed);

    // The page joins them: the lesson is known, the name shows as typed.
    ResultsModel model;
    model.setFile(results::filePath(base.path()), settings(), answers::filePath(base.path()));
    QCOMPARE(model.lineCount(), 1);
    QVERIFY(model.answers(0));
    QCOMPARE(model.cellText(0, ResultsModel::LessonColumn), lessonEntry);
    QCOMPARE(model.cellText(0, ResultsModel::PupilColumn), typed);
    QCOMPARE(model.lessons(), QStringList{lessonEntry});

    ResultsView view;
    view.resize(1000, 700);
    view.show();
    view.setBase(base.path(), settings());
    QCOMPARE(view.table()->model()->index(0, ResultsModel::PupilColumn).data().toString(), typed);
    view.setLessonFilter(lessonEntry);
    QCOMPARE(view.filter()->rowCount(), 1);
    QCOMPARE(view.questions()->table()->rowCount(), int(view.questionFigures().size()));
    QVERIFY(view.questions()->table()->rowCount() > 0);
    view.setLessonFilter({});
    view.setPupilFilter(typed);
    QCOMPARE(view.filter()->rowCount(), 1);
    QVERIFY(view.charts()->pupilChart()->chart()->title().contains(typed.toHtmlEscaped() + QStringLiteral(" (1 упражнение)")));
}

// A record of a quiz from before the name as typed had its field: its name is the name as typed.
void TestPupilNames::olderRecordsJoinToo()
{
    QTemporaryDir base;
    writeLines(results::filePath(base.path()), {QStringLiteral("05.03.2004,9:07:03,Zo? ?лия-40  баллов."),
                                                         QStringLiteral("05.03.2004,9:08:03,Ли Сяолун ??" "?-60  баллов.")});
    writeBytes(answers::filePath(base.path()),
                        fixture::jsonLines({fixture::record(QStringLiteral("05.03.2004"), QStringLiteral("9:07:03"),
                                                            QStringLiteral("Zoë Әлия"), 40, QStringLiteral("Звуки")),
                                            fixture::record(QStringLiteral("05.03.2004"), QStringLiteral("9:08:03"),
                                                            QStringLiteral("Ли Сяолун 李小龙"), 60, QStringLiteral("Слова"))}));
    QVERIFY(!textfile::readBytes(answers::filePath(base.path())).contains("\"typed\""));
    ResultsModel model;
    model.setFile(results::filePath(base.path()), settings(), answers::filePath(base.path()));
    QCOMPARE(model.cellText(0, ResultsModel::LessonColumn), QStringLiteral("Звуки"));
    QCOMPARE(model.cellText(1, ResultsModel::LessonColumn), QStringLiteral("Слова"));
    QCOMPARE(model.cellText(0, ResultsModel::PupilColumn), QStringLiteral("Zoë Әлия"));
    QCOMPARE(model.cellText(1, ResultsModel::PupilColumn), QStringLiteral("Ли Сяолун 李小龙"));
}

void TestPupilNames::pupilKey_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("same");

    QTest::newRow("letter case") << QStringLiteral("Петя") << QStringLiteral("пЕТЯ") << true;
    QTest::newRow("trailing space") << QStringLiteral("Петя") << QStringLiteral("петя ") << true;
    QTest::newRow("ё and е") << QStringLiteral("Пётя") << QStringLiteral("Петя") << true;
    QTest::newRow("capital Ё") << QStringLiteral("ЁЖИК") << QStringLiteral("ежик") << true;
    QTest::newRow("spaces leading, repeated, a tab, no-break")
        << QStringLiteral("  Петя   Иванов\t") << QStringLiteral("петя\u00A0иванов") << true;
    QTest::newRow("ё typed as е and its dots") << QStringLiteral("Пе\u0308тя") << QStringLiteral("Петя") << true;
    QTest::newRow("another letter") << QStringLiteral("Петя") << QStringLiteral("Петр") << false;
    QTest::newRow("accents of other alphabets count") << QStringLiteral("Zoë") << QStringLiteral("Zoe") << false;
    QTest::newRow("a space inside does not count either") << QStringLiteral("Анна Мария") << QStringLiteral("АннаМария") << true;
}

void TestPupilNames::pupilKey()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, same);
    QCOMPARE(pupils::pupilKey(a) == pupils::pupilKey(b), same);
    QCOMPARE(pupils::pupilKey(pupils::pupilKey(a)), pupils::pupilKey(a));
}

// "Петя" twice, "петя " and "Пётя": one pupil, shown as "Петя", in the model, its filter, the
// page's list of pupils and its chart; each line keeps its own spelling in the table.
void TestPupilNames::onePupilOneName()
{
    QTemporaryDir base;
    writeLines(results::filePath(base.path()),
                        {QStringLiteral("05.03.2004,9:07:03,Петя-20  баллов."), QStringLiteral("06.03.2004,9:07:03,петя -40  баллов."),
                         QStringLiteral("07.03.2004,9:07:03,Аня-60  баллов."), QStringLiteral("08.03.2004,9:07:03,Пётя-80  баллов."),
                         QStringLiteral("09.03.2004,9:07:03,Петя-100  баллов."), QStringLiteral("10.03.2004,9:07:03,Петяков-0  баллов.")});
    ResultsView view;
    view.resize(1000, 700);
    view.show();
    view.setBase(base.path(), settings());
    ResultsModel *model = view.model();
    QCOMPARE(model->spellings().shownNames(), (QStringList{QStringLiteral("Аня"), QStringLiteral("Петя"), QStringLiteral("Петяков")}));
    QCOMPARE(model->shownPupil(QStringLiteral("ПЁТЯ")), QStringLiteral("Петя"));
    QCOMPARE(model->pupilKey(1), model->pupilKey(3));
    QCOMPARE(model->cellText(1, ResultsModel::PupilColumn), QStringLiteral("петя "));
    QCOMPARE(model->cellText(3, ResultsModel::PupilColumn), QStringLiteral("Пётя"));

    QComboBox *pupilBox = nullptr;
    for (QComboBox *box : view.findChildren<QComboBox *>()) {
        if (box->accessibleName() == QStringLiteral("Ученик"))
            pupilBox = box;
    }
    QVERIFY(pupilBox);
    QCOMPARE(pupilBox->count(), 3);

    // Every spelling of the pupil, and the names that hold the text: "Петяков" too, as "аня" is
    // in "Ваня".
    view.setPupilFilter(QStringLiteral("ПЕТЯ "));
    QCOMPARE(view.filter()->rowCount(), 5);
    // The chart is of the one pupil, all four of its lines.
    QVERIFY2(view.charts()->pupilChart()->chart()->title().contains(QStringLiteral("Петя (4 упражнения)")),
             qPrintable(view.charts()->pupilChart()->chart()->title()));
    view.setPupilFilter({});
    view.table()->selectRow(1); // "петя "
    QVERIFY(view.charts()->pupilChart()->chart()->title().contains(QStringLiteral("Петя (4 упражнения)")));

    QList<const results::ResultRecord *> all;
    for (int row = 0; row < model->lineCount(); ++row)
        all.append(&model->record(row));
    QCOMPARE(summary::pupilScores(all, QStringLiteral("пётя")).size(), 4);
}

QTEST_MAIN(TestPupilNames)
#include "tst_pupilnames.moc"
