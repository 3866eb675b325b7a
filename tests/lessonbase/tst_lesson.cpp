// Reading lessons: the menu, the task table and its rules, and the shortened folder caption.
#include "lessonbase/lesson.h"
#include "lessonfixture.h"

#include "platform/ioerror.h"

#include <QTest>

// Checks the lesson reader against real files: the tests that read lessons write their menus and
// numbered task files into temporary folders, then compare what comes back. A slot ending in _data
// fills a table of rows, and Qt Test runs the slot of the same name once for each row, which
// fetches its columns by name. The class has no fields, so no test depends on another having run
// first. The caption test touches no files and passes its own measure of what fits.
class TestLesson : public QObject
{
    Q_OBJECT

private slots:
    void readsMenu_data();
    void readsMenu();
    void loadsTasks_data();
    void loadsTasks();
    void secondLoadKeepsHigherEntries();
    void unreadableTaskKeepsWhatWasRead();
    void shortensPath_data();
    void shortensPath();
};

void TestLesson::readsMenu_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("A, empty, B") << QByteArray("A\r\n\r\nB\r\n") << QStringList{"A", "", "B"};
    // Only CR LF ends an entry, so a lone LF stays inside the text. In the row above, the last CR
    // LF starts no fourth entry, while the empty line in the middle counts as one.
    QTest::newRow("LF only is one entry") << QByteArray("A\nB\n") << QStringList{"A\nB\n"};
    QTest::newRow("empty menu") << QByteArray() << QStringList();
    QTest::newRow("Cyrillic") << QByteArray("\xc6\xe8\xe2\xee\xf2\xed\xfb\xe5\r\n") << QStringList{"Животные"};
}

void TestLesson::readsMenu()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, entries);
    QTemporaryDir base;
    QVERIFY(!lesson::hasMenu(base.path()));
    writeBytes(base.filePath("MENU.TXT"), bytes);
    QVERIFY(lesson::hasMenu(base.path()));
    QCOMPARE(lesson::readMenu(base.path()), entries);
}

void TestLesson::loadsTasks_data()
{
    QTest::addColumn<QList<int>>("present");
    QTest::addColumn<int>("count");
    QList<int> gap;
    for (int n = 1; n <= 12; ++n)
        gap << n;
    // Loading stops at the first missing number: 13.txt is absent, so the count is 12 and 14.txt
    // is never reached.
    QTest::newRow("1..12 and 14") << (gap << 14) << 12;
    QTest::newRow("no 1.txt") << QList<int>{2, 3} << 0;
    QList<int> many;
    for (int n = 1; n <= 40; ++n)
        many << n;
    QTest::newRow("40 files stop at 35") << many << 35;
}

void TestLesson::loadsTasks()
{
    QFETCH(QList<int>, present);
    QFETCH(int, count);
    QTemporaryDir dir;
    for (int n : present)
        writeLines(dir.filePath(QString::number(n) + ".txt"), {"t" + QString::number(n)});
    lesson::TaskTable table;
    QCOMPARE(lesson::loadTasks(dir.path(), table), count);
    // Goes through the whole table, not just the loaded part, so a text stored past the count (t14
    // in the first row) would fail here.
    for (int n = 1; n <= lesson::maxTasks; ++n)
        QCOMPARE(table[n], n <= count ? "t" + QString::number(n) : QString());
}

void TestLesson::secondLoadKeepsHigherEntries()
{
    QTemporaryDir base;
    writeLesson(base.path(), "X", 20, "x");
    writeLesson(base.path(), "Y", 12, "y");
    // The last line is the answer, an empty last line included; a file with no lines changes nothing.
    writeLines(base.filePath("Y/3.txt"), {QStringLiteral("кот"), QStringLiteral("собака")});
    writeLines(base.filePath("Y/4.txt"), {QStringLiteral("кот"), QString()});
    writeBytes(base.filePath("Y/5.txt"), QByteArray());

    lesson::TaskTable table;
    QCOMPARE(lesson::loadTasks(base.filePath("X"), table), 20);
    // The folder was written as Y but is asked for as y, so the name must be found whatever its
    // case.
    QCOMPARE(lesson::loadTasks(base.filePath("y"), table), 12);
    QCOMPARE(table[1], QStringLiteral("y1"));
    QCOMPARE(table[3], QStringLiteral("собака"));
    QCOMPARE(table[4], QString());
    // The empty 5.txt still counts towards the 12, but the entry from the first load stays.
    // Entries 13 to 20 also survive, because a load does not clear the table.
    QCOMPARE(table[5], QStringLiteral("x5"));
    QCOMPARE(table[13], QStringLiteral("x13"));
    QCOMPARE(table[20], QStringLiteral("x20"));
    // Task numbers run from 1 to 35; a number just outside either end gives an empty text.
    QCOMPARE(lesson::taskText(table, 0), QString());
    QCOMPARE(lesson::taskText(table, 36), QString());
}

void TestLesson::unreadableTaskKeepsWhatWasRead()
{
    QTemporaryDir dir;
    writeLines(dir.filePath("1.txt"), {"one"});
    QDir(dir.path()).mkdir("2.txt"); // a folder: not a task file, the lesson ends there
    lesson::TaskTable table;
    QCOMPARE(lesson::loadTasks(dir.path(), table), 1);

    // A file that is there but cannot be opened: the error ends the load, 1.txt stays read.
    QTemporaryDir other;
    writeLines(other.filePath("1.txt"), {"first"});
    writeLines(other.filePath("2.txt"), {"second"});
    QFile::setPermissions(other.filePath("2.txt"), QFileDevice::Permissions());
    // Root can open the file despite its cleared permissions, so the expected error would not
    // come.
    if (QFile(other.filePath("2.txt")).open(QIODevice::ReadOnly))
        QSKIP("running as root: permission bits do not stop reads");
    try {
        lesson::loadTasks(other.path(), table);
        QFAIL("no error");
    } catch (const InOutError &e) {
        QCOMPARE(e.message(), QStringLiteral("File access denied"));
    }
    // The table still held "one" from the first load, so "first" proves that 1.txt was stored
    // before the error.
    QCOMPARE(table[1], QStringLiteral("first"));
}

void TestLesson::shortensPath_data()
{
    QTest::addColumn<int>("room");
    QTest::addColumn<QString>("shown");
    const QString full = "/Lessons/Math/Lesson1";
    QTest::newRow("fits") << 100 << full;
    // The full path has 21 characters and this form 17, so it fits in 19. With room for 14 the
    // next folder goes too, leaving 12.
    QTest::newRow("first folder goes") << 19 << "/.../Math/Lesson1";
    QTest::newRow("then the next") << 14 << "/.../Lesson1";
    QTest::newRow("then the root") << 11 << ".../Lesson1";
    QTest::newRow("then the dots") << 10 << "Lesson1";
    // The name alone has 7 characters and does not fit, yet it is returned whole.
    QTest::newRow("last name never cut") << 1 << "Lesson1";
}

void TestLesson::shortensPath()
{
    QFETCH(int, room);
    QFETCH(QString, shown);
    QCOMPARE(lesson::shortenPath("/Lessons/Math/Lesson1", [&](const QString &s) { return s.size() <= room; }), shown);
}

QTEST_GUILESS_MAIN(TestLesson)
#include "tst_lesson.moc"
