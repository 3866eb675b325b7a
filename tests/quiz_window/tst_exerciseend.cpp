// The exercise through the real window, from the pause on: input in the pause dropped, Hint,
// Repeat, the end with its result line, a failed write and its retry, Exit.
#include "exercisewindowtest.h"
#include "queuedinput.h"

#include "platform/widgets/progressbar.h"
#include "platform/widgets/velgoapplication.h"
#include "quiz/controls/imagebox.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QThread>

// Drives the real form while fakes stand in for sound, sleep and the random source and record what
// the form asked of them. Each test makes its own fixture, calls prepare to write and show a
// lesson, then begin to fix the draw, then presses Next. The draw comes after prepare because it
// scales the random values by the loaded task count. Ten questions are drawn, so the eleventh
// press ends the exercise.
class TestExerciseEnd : public ExerciseWindowTest
{
    Q_OBJECT

private slots:
    void inputDuringPauseIsDropped();
    void hintAndRepeat();
    void endWritesResultLine();
    void failedWriteIsRetried();
    void exitPlaysFarewellAndCloses();
};

// The input is posted from inside the fake pause, so it lies in the event queue when the form goes
// on. Had it got through, the question number, the pauses, the score or Edit2 would differ.
void TestExerciseEnd::inputDuringPauseIsDropped()
{
    WindowFixture f;
    prepare(f, 10);
    QFile::remove(QDir(f.path(lessonName)).filePath("4.bmp")); // question 2 leaves the time bar alone
    begin(f, {3, 4, 5});
    clickNext(f);
    clickCell(f, 3);
    QCOMPARE(f.form->exercise().bank(), 20);
    QWidget *editor = QApplication::focusWidget();
    QVERIFY(editor && f.form->SG1->isAncestorOf(editor));

    // While "W.wav" plays the window is blocked; the pupil clicks "Дальше" again, clicks a cell
    // and presses a key that would move the current cell.
    f.fakes.sleeper.during = [&](int) {
        postClick(f.form->BitBtn2, f.form->BitBtn2->rect().center());
        postClick(f.form->SG1->viewport(), cellCentre(f.form->SG1, 4));
        // From cell 3 this would go down a row of five to cell 8, a wrong answer.
        postKey(editor, Qt::Key_Down);
        QThread::msleep(200);
    };
    // A question with a picture sets the bar to 0 itself and would hide a tick; without 4.bmp, 0
    // afterwards means that nothing moved it.
    f.form->ProgressBar1->setPosition(0);
    clickNext(f);
    f.fakes.sleeper.during = nullptr;
    // The time bar did not count while the window was blocked.
    QCOMPARE(f.form->ProgressBar1->Position(), 0);
    // Runs the event loop, so that input still queued would be delivered before the checks.
    QTest::qWait(50);
    QCOMPARE(f.form->exercise().questionNo(), 2);
    QCOMPARE(f.fakes.sleeper.pauses, (QList<int>{2000, 2000}));
    QCOMPARE(f.form->exercise().bank(), 20);
    QCOMPARE(f.form->Edit2->text(), QStringLiteral("3"));
    // After the pause the window answers again.
    clickCell(f, 4);
    QCOMPARE(f.form->exercise().bank(), 40);
}

void TestExerciseEnd::hintAndRepeat()
{
    WindowFixture f;
    prepare(f, 10);
    begin(f, {4});
    clickNext(f);
    // Only the sounds are cleared: Next's 2000 stays in the pause list, and a pause by Hint or
    // Repeat would show as a second entry.
    f.fakes.sound.calls.clear();
    QTest::mouseClick(f.form->Button3, Qt::LeftButton);
    QTest::mouseClick(f.form->Button3, Qt::LeftButton);
    QCOMPARE(f.form->exercise().bank(), -10);
    QCOMPARE(f.form->Label8->text(), QStringLiteral("слово4"));
    QVERIFY(f.form->Label8->isVisible());
    QTest::mouseClick(f.form->Button4, Qt::LeftButton);
    QCOMPARE(f.fakes.sound.calls, (QStringList{f.path("W.wav"), f.path("W.wav"),
                                               QDir(f.path(lessonName)).filePath("4.wav")}));
    QVERIFY(f.fakes.sleeper.pauses == QList<int>{2000}); // no pause after a hint or a repeat
    // The next question hides the hint again.
    clickNext(f);
    QVERIFY(!f.form->Label8->isVisible());
}

// Three wrong answers give 3 * -10 = -30, and the seven questions left unanswered change nothing.
// The line puts a hyphen between name and score, hence two in a row before 30.
void TestExerciseEnd::endWritesResultLine()
{
    WindowFixture f;
    prepare(f, 10, QString());
    regional::RegionalSettings settings;
    // The slashes stand for the separator set next, so 5 March 2004 becomes 05.03.2004.
    settings.shortDate = QStringLiteral("dd/MM/yyyy");
    settings.dateSeparator = QStringLiteral(".");
    f.form->setRegionalSettings(settings);
    begin(f, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    for (int q = 1; q <= 10; ++q) {
        clickNext(f);
        if (q <= 3)
            clickCell(f, q + 1); // wrong
    }
    f.fakes.sound.calls.clear();
    clickNext(f);
    QCOMPARE(f.form->exercise().questionNo(), 11);
    QCOMPARE(f.fakes.sound.calls, (QStringList{f.path("W.wav"), f.path("da.wav")}));
    QCOMPARE(resultFile(f), QStringLiteral("05.03.2004,9:07:03,Неизвестный--30  баллов.\r\n"));
    QCOMPARE(f.form->Label1->text(), QStringLiteral("Вы  набрали  -30  баллов !"));
    QCOMPARE(f.form->Label1->palette().color(QPalette::WindowText), QColor(Qt::red));
    QCOMPARE(f.form->Label2->text(), QStringLiteral("  ...   и напоследок  !"));
    QVERIFY(f.form->Button7->isVisible());
    QVERIFY(f.form->Image14->isVisible());
    QVERIFY(f.form->SG1->isVisible());
    for (QWidget *w : {(QWidget *)f.form->BitBtn2, (QWidget *)f.form->Button2, (QWidget *)f.form->Button3,
                       (QWidget *)f.form->Button4, (QWidget *)f.form->Button8, (QWidget *)f.form->BitBtn3,
                       (QWidget *)f.form->BitBtn4, (QWidget *)f.form->ProgressBar1})
        QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
}

void TestExerciseEnd::failedWriteIsRetried()
{
    WindowFixture f;
    prepare(f, 10);
    writeBytes(f.path("rezultat.txt"), textfile::encodeLine(QStringLiteral("earlier line")));
    // The results file is held open for writing by another program.
    QDir(f.base.path()).rename("rezultat.txt", "kept.txt");
    // A folder of this name cannot be opened for writing, so the result line fails while the real
    // file waits as kept.txt.
    QDir(f.base.path()).mkdir("rezultat.txt");
    begin(f, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    for (int q = 1; q <= 10; ++q)
        clickNext(f);

    const QString shown = f.errorBoxOf([&] { clickNext(f); });
    QCOMPARE(shown, QStringLiteral("File access denied."));
    QVERIFY(f.form->BitBtn2->isVisible());
    QVERIFY(!f.form->Button7->isVisible());

    // The cause gone, the next press writes the line once.
    QDir(f.base.path()).rmdir("rezultat.txt");
    QDir(f.base.path()).rename("kept.txt", "rezultat.txt");
    clickNext(f);
    // The failed press counted too: it made 11, the retry 12.
    QCOMPARE(f.form->exercise().questionNo(), 12);
    // No settings are given here, so date and time follow the system locale. The earlier line
    // still in front shows that the result is appended.
    QCOMPARE(resultFile(f), QStringLiteral("earlier line\r\n05.03.2004,9:07:03,Ученик-0  баллов.\r\n")
                                .replace("05.03.2004", regional::formatDate(QDate(2004, 3, 5),
                                                                            regional::RegionalSettings::fromLocale(QLocale::system())))
                                .replace("9:07:03", regional::formatTime(QTime(9, 7, 3),
                                                                         regional::RegionalSettings::fromLocale(QLocale::system()))));
    QVERIFY(f.form->Button7->isVisible());
}

void TestExerciseEnd::exitPlaysFarewellAndCloses()
{
    WindowFixture f;
    prepare(f, 10);
    begin(f, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    for (int q = 1; q <= 11; ++q)
        clickNext(f);
    // Emptied after the eleven presses that bring up Button7, so that only Exit's own sound and
    // pause are compared.
    f.fakes.sound.calls.clear();
    f.fakes.sleeper.pauses.clear();
    QTest::mouseClick(f.form->Button7, Qt::LeftButton);
    QCOMPARE(f.fakes.sound.calls, QStringList{f.path("W.wav")});
    QCOMPARE(f.fakes.sleeper.pauses, QList<int>{3000});
    QVERIFY(!f.form->isVisible());
}

int main(int argc, char *argv[])
{
    // Widgets need the application object first; QTEST_MAIN would make a plain QApplication
    // instead of this class.
    VelgoApplication app(argc, argv);
    VelgoApplication::setTitle(QStringLiteral("Velgo"));
    TestExerciseEnd test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_exerciseend.moc"
