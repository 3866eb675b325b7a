// The exercise through the real window: Begin, Next, and the grid's judgement driven by real
// mouse and key events.
#include "exercisewindowtest.h"
#include "queuedinput.h"

#include "platform/widgets/progressbar.h"
#include "platform/widgets/velgoapplication.h"
#include "quiz/controls/imagebox.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QThread>

class TestExerciseWindow : public ExerciseWindowTest
{
    Q_OBJECT

private slots:
    void beginDraws();
    void nextPlaysQuestion();
    void nextWithoutPictureLeavesBar();
    void judgementByMouse();
    void judgementAfterNext();
    void dragChoosesOnlyThePressedCell();
    void judgementByKeys();
    void judgementOutsideQuestions();
    void editorTypingChangesCellOnly();
};

void TestExerciseWindow::beginDraws()
{
    WindowFixture f;
    f.fakes.random.values = {0.99, 0.0, 0.5};
    prepare(f, 0);
    f.form->BitBtn1Click();
    // No tasks: every question is task 1.
    for (int k = 1; k <= 10; ++k)
        QCOMPARE(f.form->exercise().order(k), 1);
    QCOMPARE(f.fakes.random.reseeds, 1);
    QCOMPARE(f.form->exercise().questionNo(), 0);
    QCOMPARE(f.form->Label1->text(), QStringLiteral("Щёлкнете по кнопке \"Дальше\""));
    QVERIFY(f.form->BitBtn2->isVisible());
    QVERIFY(!f.form->BitBtn1->isVisible());
    QVERIFY(!f.form->Image14->isVisible());
    QVERIFY(!f.form->Label3->isVisible());
    QVERIFY(f.form->SB1->isVisible() && f.form->ProgressBar1->isVisible() && f.form->Label2->isVisible());
    QVERIFY(f.form->ListBox1->isVisible()); // it was visible, and Begin leaves it

    // Eleven tasks: ten different numbers.
    WindowFixture g;
    prepare(g, 11);
    g.fakes.random.values = {0.1, 0.1, 0.2, 0.3, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 0.95, 0.05, 0.15};
    g.form->BitBtn1Click();
    QSet<int> distinct;
    for (int k = 1; k <= 10; ++k)
        distinct.insert(g.form->exercise().order(k));
    QCOMPARE(distinct.size(), 10);
}

void TestExerciseWindow::nextPlaysQuestion()
{
    WindowFixture f;
    prepare(f, 10);
    begin(f, {7});
    f.form->ProgressBar1->setPosition(50);
    clickNext(f);
    QCOMPARE(f.fakes.sound.calls, (QStringList{f.path("W.wav"), QDir(f.path(lessonName)).filePath("7.wav")}));
    QCOMPARE(f.fakes.sleeper.pauses, QList<int>{2000});
    QCOMPARE(f.form->exercise().questionNo(), 1);
    QCOMPARE(f.form->exercise().taskNo(), QStringLiteral("7"));
    QCOMPARE(f.form->Edit1->text(), QStringLiteral("7"));
    QCOMPARE(f.form->Label1->text(), QStringLiteral("ВАШ БАНК:"));
    QCOMPARE(f.form->Image1->picture().size(), QSize(40, 30));
    QCOMPARE(f.form->ProgressBar1->Position(), 0);
    for (QWidget *w : {(QWidget *)f.form->Button3, (QWidget *)f.form->Button4, (QWidget *)f.form->BitBtn3,
                       (QWidget *)f.form->BitBtn4})
        QVERIFY(w->isVisible());
    QVERIFY(!f.form->ListBox1->isVisible());
}

void TestExerciseWindow::nextWithoutPictureLeavesBar()
{
    WindowFixture f;
    prepare(f, 10);
    QFile::remove(QDir(f.path(lessonName)).filePath("5.bmp"));
    writeBytes(QDir(f.path(lessonName)).filePath("6.bmp"), "not a picture");
    begin(f, {5, 6});
    for (int q = 1; q <= 2; ++q) {
        const QPixmap before = f.form->Image1->picture();
        f.form->ProgressBar1->setPosition(77);
        clickNext(f);
        QCOMPARE(f.form->exercise().questionNo(), q);
        QCOMPARE(f.form->Edit1->text(), QString::number(4 + q));
        QCOMPARE(f.fakes.sound.calls.last(), QDir(f.path(lessonName)).filePath(QString::number(4 + q) + ".wav"));
        QCOMPARE(f.form->ProgressBar1->Position(), 77);
        QCOMPARE(f.form->Image1->picture().cacheKey(), before.cacheKey());
    }
}

void TestExerciseWindow::judgementByMouse()
{
    WindowFixture f;
    prepare(f, 10);
    begin(f, {3});
    clickNext(f);
    f.fakes.sound.calls.clear();

    clickCell(f, 3); // right
    QCOMPARE(f.form->exercise().bank(), 20);
    QVERIFY(f.form->Image(2)->isVisible());
    QCOMPARE(f.form->Label7->text(), QStringLiteral("МОЛОДЕЦ !"));
    QVERIFY(f.form->Label9->isVisible());
    clickCell(f, 6); // wrong
    QCOMPARE(f.form->exercise().bank(), 10);
    QVERIFY(!f.form->Image(2)->isVisible());
    QCOMPARE(f.form->Label7->text(), QStringLiteral("ВНИМАТЕЛЬНЕЙ !"));
    QCOMPARE(f.form->Edit2->text(), QStringLiteral("6"));
    clickCell(f, 3); // right again
    QCOMPARE(f.form->exercise().bank(), 30);
    QVERIFY(f.form->Image(2)->isVisible());
    QCOMPARE(f.fakes.sound.calls, (QStringList{f.path("da.wav"), f.path("net.wav"), f.path("da.wav")}));

    // A click into the editor of the current cell, a right click, the blank area: nothing.
    clickCell(f, 3);
    clickCell(f, 8, Qt::RightButton);
    const QRect cells = f.form->SG1->visualRect(f.form->SG1->model()->index(6, 4));
    QTest::mouseClick(f.form->SG1->viewport(), Qt::LeftButton, {}, cells.bottomRight() + QPoint(20, 5));
    QCOMPARE(f.form->exercise().bank(), 30);
    QCOMPARE(f.fakes.sound.calls.size(), 3);
}

void TestExerciseWindow::judgementAfterNext()
{
    WindowFixture f;
    prepare(f, 10);
    begin(f, {3, 9, 9});
    clickNext(f);
    clickCell(f, 3);
    QCOMPARE(f.form->exercise().bank(), 20);
    // After "Дальше" one click judges the clicked cell only.
    clickNext(f);
    QVERIFY(!f.form->SG1->hasFocus());
    // The editor still stands over the cell chosen last, though the focus is elsewhere.
    QVERIFY(editorOverCurrent(f));
    QCOMPARE(f.form->SG1->currentColumn(), 2);
    f.fakes.sound.calls.clear();
    clickCell(f, 9);
    QCOMPARE(f.form->exercise().bank(), 40);
    QCOMPARE(f.fakes.sound.calls, QStringList{f.path("da.wav")});
    QVERIFY(f.form->Image(3)->isVisible());
    // The same answer again: the cell already current is a new choice after "Дальше".
    clickNext(f);
    f.fakes.sound.calls.clear();
    clickCell(f, 9);
    QCOMPARE(f.form->exercise().bank(), 60);
    QCOMPARE(f.fakes.sound.calls, QStringList{f.path("da.wav")});
    QVERIFY(f.form->Image(4)->isVisible());
}

void TestExerciseWindow::dragChoosesOnlyThePressedCell()
{
    WindowFixture f;
    prepare(f, 10);
    begin(f, {1});
    clickNext(f);
    // Pressed on cell 6, slipped up into cell 1 with the button held, let go there.
    QWidget *viewport = f.form->SG1->viewport();
    const QPoint from = cellCentre(f.form->SG1, 6);
    const QPoint to = cellCentre(f.form->SG1, 1);
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 3; ++step) {
        const QPoint at = from + (to - from) * step / 3;
        QMouseEvent move(QEvent::MouseMove, QPointF(at), viewport->mapToGlobal(QPointF(at)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
    }
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
    QCOMPARE(f.form->exercise().bank(), -10);
    QCOMPARE(f.form->Edit2->text(), QStringLiteral("6"));
    QCOMPARE(f.form->SG1->currentRow(), 1);
    // The right answer clicked next is judged right.
    clickCell(f, 1);
    QCOMPARE(f.form->exercise().bank(), 10);
    QVERIFY(f.form->Image(2)->isVisible());
}

void TestExerciseWindow::judgementByKeys()
{
    WindowFixture f;
    prepare(f, 10);
    begin(f, {7});
    clickNext(f);
    clickCell(f, 1); // wrong: -10, the editor stands on cell 1 with its text selected
    QCOMPARE(f.form->exercise().bank(), -10);
    QWidget *editor = QApplication::focusWidget();
    QVERIFY(editor && f.form->SG1->isAncestorOf(editor));

    QTest::keyClick(editor, Qt::Key_Right); // whole text selected: moves to cell 2
    QCOMPARE(f.form->Edit2->text(), QStringLiteral("2"));
    QCOMPARE(f.form->exercise().bank(), -20);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down); // cell 7: right
    QCOMPARE(f.form->Edit2->text(), QStringLiteral("7"));
    QCOMPARE(f.form->exercise().bank(), 0);
    QVERIFY(f.form->Image(2)->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier); // cell 35
    QCOMPARE(f.form->Edit2->text(), QStringLiteral("35"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home, Qt::ControlModifier); // cell 1
    QCOMPARE(f.form->Edit2->text(), QStringLiteral("1"));
    QCOMPARE(f.form->exercise().bank(), -20);
    // At the grid's edge an arrow moves nothing and judges nothing; so does a plain Home.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
    QCOMPARE(f.form->exercise().bank(), -20);
    // With the caret inside the text, Left moves the caret, not the cell.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    QCOMPARE(f.form->Edit2->text(), QStringLiteral("1"));
    QCOMPARE(f.form->exercise().bank(), -20);
}

void TestExerciseWindow::judgementOutsideQuestions()
{
    WindowFixture f;
    prepare(f, 10);
    // Before the first question every choice is wrong and counts.
    clickCell(f, 4);
    QCOMPARE(f.form->exercise().bank(), -10);
    QCOMPARE(f.form->Label7->text(), QStringLiteral("ВНИМАТЕЛЬНЕЙ !"));
    for (int k = 2; k <= 11; ++k)
        QVERIFY(!f.form->Image(k)->isVisible());
    // A second Show task writes the current cell's text: nothing is judged.
    f.form->Button5Click();
    QCOMPARE(f.form->exercise().bank(), -10);

    begin(f, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    for (int q = 0; q < 11; ++q)
        f.form->BitBtn2Click();
    QCOMPARE(f.form->exercise().questionNo(), 11);
    const int finalBank = f.form->exercise().bank();
    const QString caption = f.form->Label7->text();
    f.fakes.sound.calls.clear();
    // After the end: the sound and the score change, nothing else.
    clickCell(f, 1);
    QCOMPARE(f.fakes.sound.calls, QStringList{f.path("da.wav")});
    QCOMPARE(f.form->exercise().bank(), finalBank + 20);
    QCOMPARE(f.form->Label7->text(), caption);
    QVERIFY(!f.form->Label9->isVisible());
}

void TestExerciseWindow::editorTypingChangesCellOnly()
{
    WindowFixture f;
    prepare(f, 10);
    begin(f, {2});
    clickNext(f);
    clickCell(f, 2);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    QCOMPARE(editor->text(), QStringLiteral("слово2"));
    QCOMPARE(editor->selectedText(), QStringLiteral("слово2"));
    for (const QChar ch : QStringLiteral("кот"))
        QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    QCOMPARE(f.form->SG1->Cells(1, 0), QStringLiteral("кот"));
    QCOMPARE(f.form->exercise().taskText()[2], QStringLiteral("слово2"));
    QCOMPARE(f.form->exercise().bank(), 20); // typing judged nothing
}

int main(int argc, char *argv[])
{
    VelgoApplication app(argc, argv);
    VelgoApplication::setTitle(QStringLiteral("Velgo"));
    TestExerciseWindow test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_exercisewindow.moc"
