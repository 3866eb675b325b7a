// The main window, headless: what shows at start, Load, Refine folder, Show task, and the error
// box of a failing handler.
#include "windowfixture.h"

#include "platform/screen.h"
#include "platform/widgets/velgoapplication.h"
#include "quiz/Unit2.h"
#include "quiz/controls/directorylistbox.h"
#include "quiz/controls/imagebox.h"
#include "quiz/controls/listbox.h"
#include "quiz/controls/stringgrid.h"

#include <QLabel>
#include <QPushButton>

namespace {
// Lists the names of the panel's own children that would show if the panel did. isVisibleTo()
// ignores whether the panel itself is on screen, so a hidden window does not empty the list.
// Widgets without an object name are skipped. The result is sorted, so it does not depend on
// creation order, and callers must write their expected names in the same order, such as "BitBtn5"
// before "Button5".
QStringList visibleIn(QWidget *panel)
{
    QStringList names;
    for (QWidget *w : panel->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (w->isVisibleTo(panel) && !w->objectName().isEmpty())
            names << w->objectName();
    names.sort();
    return names;
}
} // namespace

// Each test builds its own WindowFixture, writes the menu and lesson files it needs, opens the
// window and then drives it. Steps expected to succeed often call the handler directly, while the
// failing ones go through a real mouse click, so that the error ends in the error box.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void startShowsOnlyLoadAndHelp();
    void loadReadsMenu();
    void loadWithoutMenuStaysOffered();
    void loadWithEmptyMenuStaysOffered();
    void listRowsAreOneEntryEach_data();
    void listRowsAreOneEntryEach();
    void refineFolderFollowsTheTree();
    void showTaskFillsGrid();
    void showTaskErrors();
    void lessonWithoutTasksOffersNoBegin();
};

void TestMainWindow::startShowsOnlyLoadAndHelp()
{
    WindowFixture f;
    TForm1 &form = f.open();
    QCOMPARE(form.windowTitle(), QStringLiteral("Velgo"));
    QCOMPARE(visibleIn(form.Panel3), (QStringList{"Button1", "Button8", "Label3"}));
    QVERIFY(form.Label3->text().isEmpty());
    QCOMPARE(form.Button1->text(), QStringLiteral("Загрузка"));
    QCOMPARE(form.Button8->text(), QStringLiteral("Справка"));
    QVERIFY(!form.SG1->isVisible());
    QVERIFY(form.Image14->isVisible());
    QVERIFY(!form.Image14->picture().isNull());
    QVERIFY(!form.Image1->picture().isNull());
    // "УДАЧИ !" is there but beneath the photograph.
    QVERIFY(form.Label7->isVisible());
    QCOMPARE(form.Label7->text(), QStringLiteral("УДАЧИ !"));
    // isVisible() stays true for a widget covered by a sibling, so the overlap is tested by asking
    // which child lies topmost at the label's centre.
    QCOMPARE(form.Panel2->childAt(form.Label7->geometry().center()), form.Image1);
    QVERIFY(!form.Form2->isVisible());
}

void TestMainWindow::loadReadsMenu()
{
    WindowFixture f;
    // The blank middle entry must keep its own row: three entries give a count of 3, with an empty
    // text in row 1.
    writeLines(f.path("menu.txt"), {QStringLiteral("Животные"), QString(), "B"});
    TForm1 &form = f.open();

    QString caption, prompt;
    int maxLength = 0;
    // The answerer has to exist before Button1Click(), which does not return until the name box is
    // closed. The lambda just records what it saw, and the comparisons follow once the handler is
    // back.
    ModalAnswerer answer([&](QWidget *box) {
        caption = box->windowTitle();
        prompt = box->findChild<QLabel *>()->text();
        auto *edit = box->findChild<QLineEdit *>();
        maxLength = edit->maxLength();
        QTest::keyClicks(edit, "Vasya");
        QTest::keyClick(edit, Qt::Key_Return);
    });
    form.Button1Click();

    QCOMPARE(caption, QStringLiteral("Давайте познакомимся !"));
    QCOMPARE(prompt, QStringLiteral("Как Вас величать ?"));
    QCOMPARE(maxLength, 255);
    QCOMPARE(form.exercise().pupilName(), QStringLiteral("Vasya"));
    QCOMPARE(form.exercise().bank(), 0);
    // Both sides are made canonical because the temporary folder may be reached through a symbolic
    // link, and then equal folders would differ as text.
    QCOMPARE(QDir(form.exercise().baseDir()).canonicalPath(), QDir(f.base.path()).canonicalPath());
    QCOMPARE(form.Label1->text(), QStringLiteral("Укажите каталог занятия:"));
    QCOMPARE(form.ListBox1->count(), 3);
    QCOMPARE(form.ListBox1->item(0)->text(), QStringLiteral("Животные"));
    QCOMPARE(form.ListBox1->item(1)->text(), QString());
    QVERIFY(form.ListBox1->selectedItems().isEmpty());
    QCOMPARE(visibleIn(form.Panel3), (QStringList{"BitBtn5", "Button5", "Button8", "Label1", "Label3", "ListBox1"}));
}

// With no menu file and the name box cancelled, the pupil name stays empty and the list appears
// without rows, but Button1 remains so that loading can be tried again.
void TestMainWindow::loadWithoutMenuStaysOffered()
{
    WindowFixture f;
    TForm1 &form = f.open();
    f.load(QString()); // Cancel
    QCOMPARE(form.exercise().pupilName(), QString());
    QVERIFY(form.Button1->isVisible());
    QCOMPARE(form.ListBox1->count(), 0);
    QVERIFY(form.ListBox1->isVisible());
}

void TestMainWindow::loadWithEmptyMenuStaysOffered()
{
    WindowFixture f;
    // Creates a file of zero bytes, a different case from the missing menu of the test above. It
    // must give no rows at all, not one blank row.
    writeBytes(f.path("menu.txt"), QByteArray());
    TForm1 &form = f.open();
    f.load();
    QCOMPARE(form.ListBox1->count(), 0);
    QVERIFY(form.Button1->isVisible());
    // The teacher fills the menu; Load again finds the lessons and is done.
    writeLines(f.path("menu.txt"), {"A"});
    f.load();
    QCOMPARE(form.ListBox1->count(), 1);
    QVERIFY(!form.Button1->isVisible());
}

void TestMainWindow::listRowsAreOneEntryEach_data()
{
    QTest::addColumn<QByteArray>("menu");
    QTest::addColumn<int>("entries");
    // The closing CR LF ends the third entry and does not start a fourth.
    QTest::newRow("CR LF lines") << QByteArray("A\r\nB\r\nC\r\n") << 3;
    // A bare LF does not separate entries, so the whole text becomes a single row with line feeds
    // inside it.
    QTest::newRow("LF only: one line") << QByteArray("Animals\nFruit\nToys\n") << 1;
}

void TestMainWindow::listRowsAreOneEntryEach()
{
    QFETCH(QByteArray, menu);
    QFETCH(int, entries);
    WindowFixture f;
    writeBytes(f.path("menu.txt"), menu);
    TForm1 &form = f.open();
    f.load();
    QCOMPARE(form.ListBox1->count(), entries);
    // Every row must have this height and start right below the one before, so row 2 starts at
    // twice this value. For the LF-only menu this shows that the line feeds inside an entry do not
    // make its row taller.
    const int row = screen::scaled(16);
    for (int i = 0; i < entries; ++i) {
        const QRect r = form.ListBox1->visualItemRect(form.ListBox1->item(i));
        QCOMPARE(r.height(), row);
        QCOMPARE(r.top(), i * row);
    }
}

void TestMainWindow::refineFolderFollowsTheTree()
{
    WindowFixture f;
    const QString deep = "Lessons/Mathematics/Arithmetic/Lesson1";
    QDir(f.base.path()).mkpath(deep);
    QDir(f.base.path()).mkpath("Beta");
    QDir(f.base.path()).mkpath("alpha");
    TForm1 &form = f.open();
    f.load(QString()); // no menu here
    form.BitBtn5Click();
    QVERIFY(!form.ListBox1->isVisible());
    QVERIFY(form.DLB1->isVisible());

    // The tree: root, the way down, the current folder, then its sorted sub-folders.
    const QDir current(QDir::currentPath());
    // Counted from the end, because the number of rows above depends on how deep the temporary
    // folder lies. The three sub-folders close the list: with 7 rows, top is 4 and the current
    // folder is row 3. "alpha" before "Beta" shows that sorting ignores case.
    const int top = form.DLB1->count() - 3;
    QCOMPARE(form.DLB1->item(top - 1)->text().trimmed(), current.dirName());
    QCOMPARE(form.DLB1->item(top)->text().trimmed(), QStringLiteral("alpha"));
    QCOMPARE(form.DLB1->item(top + 1)->text().trimmed(), QStringLiteral("Beta"));
    QCOMPARE(form.DLB1->item(top + 2)->text().trimmed(), QStringLiteral("Lessons"));

    // Open folders down to the lesson: by double-click, then by Enter.
    for (const QString &name : deep.split('/')) {
        // Matched by ending because the row texts carry leading blanks. value(0) gives a null
        // pointer when nothing matches, which the next check catches before the entry is used.
        QListWidgetItem *entry = form.DLB1->findItems(name, Qt::MatchEndsWith).value(0);
        QVERIFY(entry);
        // Return acts on the current item, so the entry must be made current before the key is
        // sent.
        form.DLB1->setCurrentItem(entry);
        if (name == "Lessons") {
            QTest::qWait(20); // the list lays its items out first
            const QRect r = form.DLB1->visualItemRect(entry);
            QTest::mouseDClick(form.DLB1->viewport(), Qt::LeftButton, {}, r.center());
        } else {
            QTest::keyClick(form.DLB1, Qt::Key_Return);
        }
    }
    const QString full = QDir(f.base.path()).filePath(deep);
    // Opening a folder in the tree also moves the working directory of the process.
    QCOMPARE(QDir::currentPath(), QDir(full).canonicalPath());
    // The caption is shortened to fit the tree; the folder the handlers use stays whole.
    QCOMPARE(QDir(form.exercise().lessonDir()).canonicalPath(), QDir(full).canonicalPath());
    QVERIFY(form.Label3->text().endsWith(QStringLiteral("Lesson1")));
    QVERIFY(form.Label3->text().contains(QStringLiteral("...")));
    QVERIFY(form.Label3->width() <= form.DLB1->width());

    // Load again takes the opened folder as the base folder.
    writeLines(QDir(full).filePath("menu.txt"), {"One"});
    f.load();
    QCOMPARE(QDir(form.exercise().baseDir()).canonicalPath(), QDir(full).canonicalPath());
    QCOMPARE(form.ListBox1->count(), 1);
    QVERIFY(!form.Button1->isVisible());
}

// Tasks fill the grid five to a row, and Cells() takes the column first. Task n lands in column (n
// - 1) % 5, row (n - 1) / 5: task 20 is at (4, 3), task 7 at (1, 1) and task 8 at (2, 1). Cell (0,
// 4) would belong to a 21st task and stays empty.
void TestMainWindow::showTaskFillsGrid()
{
    WindowFixture f;
    writeLines(f.path("menu.txt"), {"X", "Y"});
    writeLesson(f.base.path(), "X", 20, "x");
    writeLesson(f.base.path(), "Y", 7, "y");
    TForm1 &form = f.open();
    f.load();

    f.selectLesson(0);
    form.Button5Click();
    QCOMPARE(form.exercise().taskCount(), 20);
    QCOMPARE(form.Label3->text(), QDir::toNativeSeparators(f.path("X")));
    QCOMPARE(form.SG1->Cells(0, 0), QStringLiteral("x1"));
    QCOMPARE(form.SG1->Cells(4, 3), QStringLiteral("x20"));
    QCOMPARE(form.SG1->Cells(0, 4), QString());
    QVERIFY(form.SG1->isVisible());
    QCOMPARE(visibleIn(form.Panel3), (QStringList{"BitBtn1", "BitBtn5", "Button2", "Button5", "Button8", "Label1",
                                                  "Label3", "Label6", "ListBox1"}));

    // A shorter lesson after it: the higher cells keep the first lesson's texts.
    f.selectLesson(1);
    form.Button5Click();
    QCOMPARE(form.exercise().taskCount(), 7);
    QCOMPARE(form.SG1->Cells(1, 1), QStringLiteral("y7"));
    QCOMPARE(form.SG1->Cells(2, 1), QStringLiteral("x8"));
    QCOMPARE(form.SG1->Cells(4, 3), QStringLiteral("x20"));
    QVERIFY(f.fakes.sound.calls.isEmpty()); // writing the cells judged nothing
    QCOMPARE(form.exercise().bank(), 0);
}

void TestMainWindow::showTaskErrors()
{
    WindowFixture f;
    writeLines(f.path("menu.txt"), {"X", "Broken"});
    writeLesson(f.base.path(), "X", 3);
    writeLesson(f.base.path(), "Broken", 2, "b");
    // A task file that is there but cannot be read (even by root).
    QFile::remove(f.path("Broken/2.txt"));
    // The earlier file had to be removed first, as QFile::link() does not replace an existing
    // name. Permission bits would not stop root, but a read from the start of /proc/self/mem meets
    // unmapped memory and fails.
    QVERIFY(QFile::link("/proc/self/mem", f.path("Broken/2.txt")));
    TForm1 &form = f.open();
    f.load();

    // Nothing selected: the list's own error, through the real button and the error box.
    QString text = f.errorBoxOf([&] { QTest::mouseClick(form.Button5, Qt::LeftButton); });
    QCOMPARE(text, QStringLiteral("List index out of bounds (-1)"));
    QVERIFY(form.Button2->isVisible()); // the steps before the failure stand
    QVERIFY(!form.SG1->isVisible());

    // Lesson X is shown first so that a task count of 3 is in place. After the failure that old
    // count can be told apart from the 2 tasks of the broken lesson.
    f.selectLesson(0);
    form.Button5Click();
    f.selectLesson(1);
    text = f.errorBoxOf([&] { QTest::mouseClick(form.Button5, Qt::LeftButton); });
    QVERIFY2(text.startsWith(QStringLiteral("I/O error")) || text == QStringLiteral("File access denied."),
             qPrintable(text));
    QVERIFY(text.endsWith('.'));
    // The texts are indexed from 1, like the file names. File 1 was stored before file 2 failed,
    // while the count is set after the reading and so still belongs to X.
    QCOMPARE(form.exercise().taskText()[1], QStringLiteral("b1")); // read before the failure
    QCOMPARE(form.exercise().taskCount(), 3);                       // not reached
}

void TestMainWindow::lessonWithoutTasksOffersNoBegin()
{
    WindowFixture f;
    writeLines(f.path("menu.txt"), {"X", QStringLiteral("Нет такой"), "Empty"});
    writeLesson(f.base.path(), "X", 3);
    QDir(f.base.path()).mkdir("Empty");
    TForm1 &form = f.open();
    f.load();
    // The panel as Load leaves it is the yardstick for the rest of the test. A click on Button5
    // can bring up further buttons, and for a lesson without tasks these must all be gone again.
    const QStringList afterLoad = visibleIn(form.Panel3);

    // Row 1 names a folder that does not exist and row 2 one that exists but is empty. Both must
    // end in the same state.
    for (int row : {1, 2}) {
        f.selectLesson(row);
        QTest::mouseClick(form.Button5, Qt::LeftButton);
        QCOMPARE(visibleIn(form.Panel3), afterLoad);
        QVERIFY(!form.SG1->isVisible());
    }
    // A lesson with tasks, then one without: Begin is taken back.
    f.selectLesson(0);
    QTest::mouseClick(form.Button5, Qt::LeftButton);
    QVERIFY(form.BitBtn1->isVisible());
    f.selectLesson(2);
    QTest::mouseClick(form.Button5, Qt::LeftButton);
    QCOMPARE(visibleIn(form.Panel3), afterLoad);
    QVERIFY(form.Label3->text().isEmpty());
}

// Written out in place of QTEST_MAIN because the tests run under VelgoApplication. The application
// object must exist before the first widget, and the title is set before any test opens a window.
// The exit code comes from qExec(), so a failed test gives a non-zero result.
int main(int argc, char *argv[])
{
    VelgoApplication app(argc, argv);
    VelgoApplication::setTitle(QStringLiteral("Velgo"));
    TestMainWindow test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_mainwindow.moc"
