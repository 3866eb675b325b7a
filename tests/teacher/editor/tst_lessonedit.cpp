// The lesson list and the tasks of a lesson edited on real files: after every step the quiz's
// own lesson code reads what the teacher made, byte for byte in the quiz's format, and a
// renumbering stopped at any of its steps leaves a lesson in the old order or the new, and no
// step changes a task's number under a pupil playing the lesson.
#include "teacher/editor/inuse.h"
#include "teacher/editor/menu.h"
#include "teacher/editor/sound.h"
#include "teacher/editor/tasks.h"
#include "teacher/editor/writable.h"

#include "lessonbase/lesson.h"
#include "platform/textfile.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace edit;

namespace {
// Gives empty bytes for a missing file, which quizView relies on for tasks without sound or
// picture.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Makes the parent folders as needed and replaces a file already there. A failed check leaves this
// helper, not the calling test.
void putFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Expected bytes go through the program's own encoder, so the comparisons pin down the lines,
// their order and their line ends.
QByteArray cp1251(const QString &text)
{
    return textfile::encode(text);
}

// What the quiz would show: each task's answer, with its sound and picture (their bytes name
// the task they were made for).
QStringList quizView(const QString &lessonDir)
{
    // Gives one string a task, such as "a|wa|pa" for answer a with sound wa and picture pa. A
    // missing part leaves its place empty, as in "e||", so a sound or picture left behind at the
    // wrong number is seen at once.
    lesson::TaskTable table;
    const int n = lesson::loadTasks(lessonDir, table);
    QStringList view;
    for (int i = 1; i <= n; ++i) {
        const QString wav = QString::fromLatin1(fileBytes(lesson::taskFile(lessonDir, i, QStringLiteral(".wav"))));
        const QString bmp = QString::fromLatin1(fileBytes(lesson::taskFile(lessonDir, i, QStringLiteral(".bmp"))));
        view.append(table[i] + u'|' + wav + u'|' + bmp);
    }
    return view;
}
} // namespace

class TestLessonEdit : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void lessonsKeepFolderAndMenuInStep();
    void handWrittenLinesStay();
    void namesRefused_data();
    void namesRefused();
    void tasksWrittenInTheQuizFormat();
    void tasksRenumberedWithoutGap();
    void atMost35Tasks();
    void unwritableCharactersRefused_data();
    void unwritableCharactersRefused();
    void renumberingWithoutOneStepSwap();
    void renumberingInterruptedAtEachStep_data();
    void renumberingInterruptedAtEachStep();
    void readableByWhoeverReadsTheBase();
    void playedLessonKeepsItsNumbers_data();
    void playedLessonKeepsItsNumbers();
    void stepsThatKeepTheNumbersGoOn();
    void hugeFilesReadWithinBounds();

private:
    std::unique_ptr<QTemporaryDir> m_tmp;
    QString m_base;
};

void TestLessonEdit::init()
{
    m_tmp = std::make_unique<QTemporaryDir>();
    m_base = m_tmp->filePath(QStringLiteral("base"));
    QDir().mkpath(m_base);
    // The trash of this test's own, on the same file system as the base folder.
    QDir().mkpath(m_tmp->filePath(QStringLiteral("data")));
    // Set anew for each test because the folder it names is replaced too. Removed lessons are then
    // looked for under data/Trash/files.
    qputenv("XDG_DATA_HOME", m_tmp->filePath(QStringLiteral("data")).toUtf8());
    // The standard layer is shared by the whole program. A limit of -1 lets all steps through, so
    // nothing set earlier can stop this test.
    FileLayer::standard().setStepLimit(-1);
}

void TestLessonEdit::lessonsKeepFolderAndMenuInStep()
{
    Menu menu(m_base);
    // The result is the lesson's place in the menu, counted from 0; new lessons go to the end.
    QCOMPARE(menu.createLesson(QStringLiteral("Животные")), 0);
    QCOMPARE(menu.createLesson(QStringLiteral("Фрукты")), 1);
    menu.createLesson(QStringLiteral("Цвета"));
    QVERIFY(QFileInfo(m_base + QStringLiteral("/Животные")).isDir());
    QCOMPARE(fileBytes(lesson::menuPath(m_base)), cp1251(QStringLiteral("Животные\r\nФрукты\r\nЦвета\r\n")));

    // A task is put inside before the rename, to show that the folder moves with its contents and
    // is not made afresh.
    LessonTasks(m_base + QStringLiteral("/Фрукты")).addTask({QStringLiteral("яблоко")});
    menu.renameLesson(1, QStringLiteral("Фрукты и ягоды"));
    QVERIFY(!QFileInfo::exists(m_base + QStringLiteral("/Фрукты")));
    QCOMPARE(lesson::readMenu(m_base).at(1), QStringLiteral("Фрукты и ягоды"));
    lesson::TaskTable table;
    QCOMPARE(lesson::loadTasks(lesson::lessonFolder(m_base, lesson::readMenu(m_base).at(1)), table), 1);
    QCOMPARE(table[1], QStringLiteral("яблоко"));

    // A change of letter case only is a rename too.
    menu.renameLesson(2, QStringLiteral("цвета"));
    QVERIFY(QFileInfo(m_base + QStringLiteral("/цвета")).isDir());

    // Arguments are the old place and the new one. Животные slides from 0 to 1, which is why
    // removeLesson(1) below takes that lesson.
    menu.moveLesson(2, 0);
    QCOMPARE(lesson::readMenu(m_base),
             (QStringList{QStringLiteral("цвета"), QStringLiteral("Животные"), QStringLiteral("Фрукты и ягоды")}));

    menu.removeLesson(1);
    QCOMPARE(lesson::readMenu(m_base), (QStringList{QStringLiteral("цвета"), QStringLiteral("Фрукты и ягоды")}));
    QVERIFY(!QFileInfo::exists(m_base + QStringLiteral("/Животные")));
    // The lesson goes to the trash as a folder, so a teacher can still get it back.
    QVERIFY(QFileInfo(m_tmp->filePath(QStringLiteral("data/Trash/files/Животные"))).isDir());
    QCOMPARE(fileBytes(lesson::menuPath(m_base)), cp1251(QStringLiteral("цвета\r\nФрукты и ягоды\r\n")));
}

void TestLessonEdit::handWrittenLinesStay()
{
    // Lines naming folders elsewhere, a blank line, and a file ended by Ctrl-Z with a lone CR.
    putFile(lesson::menuPath(m_base), cp1251(QStringLiteral("Общие\\Птицы\r\n\r\nРыбы\r")) + "\x1a junk");
    QDir().mkpath(m_base + QStringLiteral("/Общие/Птицы"));
    QDir().mkpath(m_base + QStringLiteral("/Рыбы"));
    Menu menu(m_base);
    // The first line is a path into another folder and the second is blank, so neither counts as a
    // lesson folder of its own; a plain name does.
    QVERIFY(!menu.namesOwnFolder(0));
    QVERIFY(!menu.namesOwnFolder(1));
    QVERIFY(menu.namesOwnFolder(2));
    // The blank line has a place as well, so the new lesson lands at 3.
    menu.createLesson(QStringLiteral("Звери"));
    menu.moveLesson(3, 0);
    // Saving keeps the blank line and the path as written, turns the lone CR into a full line end,
    // and drops Ctrl-Z with the text behind it.
    QCOMPARE(fileBytes(lesson::menuPath(m_base)), cp1251(QStringLiteral("Звери\r\nОбщие\\Птицы\r\n\r\nРыбы\r\n")));
    // Renaming would mean moving a folder that other menus may share, so a line with a path is
    // refused.
    QVERIFY_THROWS_EXCEPTION(AppError, menu.renameLesson(1, QStringLiteral("Птички")));
    // A line naming a folder elsewhere only loses its line; the folder stays for whoever uses it.
    menu.removeLesson(1);
    QVERIFY(QFileInfo(m_base + QStringLiteral("/Общие/Птицы")).isDir());
    QCOMPARE(lesson::readMenu(m_base), (QStringList{QStringLiteral("Звери"), QString(), QStringLiteral("Рыбы")}));
}

// Two rows depend on what namesRefused sets up: "рыбы" clashes with the lesson Рыбы, and "Лишняя"
// with a folder that has no menu line.
void TestLessonEdit::namesRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("empty") << QString();
    QTest::newRow("slash") << QStringLiteral("Звери/Птицы");
    QTest::newRow("backslash") << QStringLiteral("Звери\\Птицы");
    QTest::newRow("question mark") << QStringLiteral("Кто?");
    QTest::newRow("leading space") << QStringLiteral(" Рыбы");
    QTest::newRow("leading dot") << QStringLiteral(".Рыбы");
    QTest::newRow("taken, other case") << QStringLiteral("рыбы");
    QTest::newRow("folder exists") << QStringLiteral("Лишняя");
    QTest::newRow("not in the code page") << QStringLiteral("Ἀθῆναι");
}

void TestLessonEdit::namesRefused()
{
    QFETCH(QString, name);
    QDir().mkpath(m_base + QStringLiteral("/Лишняя"));
    Menu menu(m_base);
    menu.createLesson(QStringLiteral("Рыбы"));
    const QByteArray before = fileBytes(lesson::menuPath(m_base));
    // The problem text is what a form can show beforehand, and an empty text means the name will
    // do. createLesson checks for itself as well, so a caller that skips the question is still
    // stopped.
    QVERIFY(!menu.nameProblem(name).isEmpty());
    QVERIFY_THROWS_EXCEPTION(AppError, menu.createLesson(name));
    // A refusal has to come before the menu is written, so its bytes stay the same.
    QCOMPARE(fileBytes(lesson::menuPath(m_base)), before);
}

void TestLessonEdit::tasksWrittenInTheQuizFormat()
{
    const QString dir = m_base + QStringLiteral("/Урок");
    QDir().mkpath(dir);
    LessonTasks tasks(dir);
    // Trailing blank lines the teacher left are not the answer.
    QCOMPARE(tasks.addTask({QStringLiteral("Кто мяукает?"), QStringLiteral("кошка"), QString()}, "wav1", "bmp1"), 1);
    QCOMPARE(tasks.addTask({QStringLiteral("собака")}), 2);
    QCOMPARE(fileBytes(dir + QStringLiteral("/1.txt")), cp1251(QStringLiteral("Кто мяукает?\r\nкошка\r\n")));
    QCOMPARE(fileBytes(dir + QStringLiteral("/2.txt")), cp1251(QStringLiteral("собака\r\n")));
    QCOMPARE(fileBytes(dir + QStringLiteral("/1.wav")), QByteArray("wav1"));
    QVERIFY(!QFileInfo::exists(dir + QStringLiteral("/2.wav")));

    tasks.setLines(2, {QStringLiteral("Кто лает?"), QStringLiteral("пёс")});
    tasks.setSound(2, "wav2");
    tasks.setPicture(2, "bmp2");
    QCOMPARE(quizView(dir), (QStringList{QStringLiteral("кошка|wav1|bmp1"), QStringLiteral("пёс|wav2|bmp2")}));
    QCOMPARE(tasks.lines(2), (QStringList{QStringLiteral("Кто лает?"), QStringLiteral("пёс")}));
    // Blank lines at the end are dropped, and here that leaves nothing to be the answer. The call
    // is refused before the old text is touched, as the next check shows.
    QVERIFY_THROWS_EXCEPTION(AppError, tasks.setLines(1, {QString(), QStringLiteral("  ")}));
    QCOMPARE(tasks.answer(1), QStringLiteral("кошка"));
    // Nothing but the task files: every write went through a temporary name.
    QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden).size(), 6);

    // A file named in capitals by another system is written over under its own name.
    QFile::rename(dir + QStringLiteral("/2.txt"), dir + QStringLiteral("/2.TXT"));
    // The existing file is looked up without regard to letter case. Writing a second 2.txt beside
    // 2.TXT would leave two texts for one task.
    tasks.setLines(2, {QStringLiteral("щенок")});
    QVERIFY(!QFileInfo::exists(dir + QStringLiteral("/2.txt")));
    QCOMPARE(fileBytes(dir + QStringLiteral("/2.TXT")), cp1251(QStringLiteral("щенок\r\n")));
}

void TestLessonEdit::tasksRenumberedWithoutGap()
{
    const QString dir = m_base + QStringLiteral("/Урок");
    QDir().mkpath(dir);
    // A teacher's own file in the lesson folder. Renumbering puts a newly built folder in place of
    // the old one, so files that belong to no task must be carried over.
    putFile(dir + QStringLiteral("/заметки.txt"), "teacher's own");
    LessonTasks tasks(dir);
    // Sound and picture carry the task's letter, so a renumbering that moves the text but not its
    // companions is caught.
    for (const char *word : {"a", "b", "c", "d"})
        tasks.addTask({QString::fromLatin1(word)}, QByteArray("w") + word, QByteArray("p") + word);
    // Takes task 1 out and puts it at number 3: a b c d becomes b c a d. Removing number 2 then
    // drops c and leaves b a d.
    tasks.moveTask(1, 3);
    QCOMPARE(quizView(dir), (QStringList{"b|wb|pb", "c|wc|pc", "a|wa|pa", "d|wd|pd"}));
    tasks.removeTask(2);
    QCOMPARE(quizView(dir), (QStringList{"b|wb|pb", "a|wa|pa", "d|wd|pd"}));
    // After a deletion the highest number must be gone with all its files, or the last task would
    // appear twice.
    QVERIFY(!QFileInfo::exists(dir + QStringLiteral("/4.txt")));
    QVERIFY(!QFileInfo::exists(dir + QStringLiteral("/4.wav")));
    QCOMPARE(fileBytes(dir + QStringLiteral("/заметки.txt")), QByteArray("teacher's own"));
    QVERIFY(!QFileInfo::exists(tasks.stagingFolder()));
    // A task added after a deletion does not pick up the deleted task's picture.
    putFile(dir + QStringLiteral("/4.bmp"), "stale");
    tasks.addTask({QStringLiteral("e")});
    QCOMPARE(quizView(dir).last(), QStringLiteral("e||"));
}

void TestLessonEdit::atMost35Tasks()
{
    const QString dir = m_base + QStringLiteral("/Урок");
    QDir().mkpath(dir);
    LessonTasks tasks(dir);
    // Fills the lesson to its limit, so the next task would be number 36. It must be refused
    // without leaving a file.
    for (int i = 1; i <= lesson::maxTasks; ++i)
        tasks.addTask({QString::number(i)});
    QVERIFY_THROWS_EXCEPTION(AppError, tasks.addTask({QStringLiteral("лишнее")}));
    QVERIFY(!QFileInfo::exists(dir + QStringLiteral("/36.txt")));
    lesson::TaskTable table;
    // The number is written out here, so changing the constant by accident fails this test.
    QCOMPARE(lesson::loadTasks(dir, table), 35);
}

// The letters allowed are those of Windows-1251, which has the guillemets, the long dash, № and
// the euro sign but no é. Ctrl-Z can be encoded, yet it is refused because it ends a text file for
// its reader.
void TestLessonEdit::unwritableCharactersRefused_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("writable");
    QTest::newRow("russian") << QStringLiteral("Ёжик «в» тумане — №1") << true;
    QTest::newRow("latin with euro") << QStringLiteral("cafe €5") << true;
    QTest::newRow("greek") << QStringLiteral("αβ") << false;
    QTest::newRow("emoji") << QStringLiteral("кот 🐱") << false;
    QTest::newRow("ctrl-z") << QStringLiteral("a\x1a") << false;
    QTest::newRow("accented latin") << QStringLiteral("café") << false;
}

void TestLessonEdit::unwritableCharactersRefused()
{
    QFETCH(QString, text);
    QFETCH(bool, writable);
    CodePageValidator validator;
    QSignalSpy refused(&validator, &CodePageValidator::refused);
    int pos = 0;
    // The validator has two results to check: its verdict, and the signal that lets the editor
    // tell the teacher. They must agree, so the signal stays silent for good text.
    QCOMPARE(validator.validate(text, pos) == QValidator::Acceptable, writable);
    QCOMPARE(refused.isEmpty(), writable);

    const QString dir = m_base + QStringLiteral("/Урок");
    QDir().mkpath(dir);
    LessonTasks tasks(dir);
    // The same text is then given straight to LessonTasks, which has to refuse it by itself, since
    // text can arrive without passing a validated field.
    if (writable) {
        tasks.addTask({text});
        QCOMPARE(tasks.answer(1), text);
    } else {
        QVERIFY_THROWS_EXCEPTION(AppError, tasks.addTask({text}));
        QVERIFY(!QFileInfo::exists(dir + QStringLiteral("/1.txt")));
    }
}

void TestLessonEdit::renumberingWithoutOneStepSwap()
{
    // Where the file system cannot swap two folders at once, three renames do it; a lesson left
    // parked between them is put back when the editor opens it again.
    const QString dir = m_base + QStringLiteral("/Урок");
    QDir().mkpath(dir);
    // A layer of its own, so switching off the one-step swap does not reach the tests that use the
    // standard layer.
    FileLayer layer;
    layer.setOneStepSwap(false);
    LessonTasks tasks(dir, layer);
    for (const char *word : {"a", "b", "c"})
        tasks.addTask({QString::fromLatin1(word)}, QByteArray("w") + word);
    tasks.moveTask(3, 1);
    QCOMPARE(quizView(dir), (QStringList{"c|wc|", "a|wa|", "b|wb|"}));
    QVERIFY(!QFileInfo::exists(tasks.stagingFolder()));

    // Recreates the state after the first of the three renames: the lesson lies under the parked
    // name and nothing is left under its own.
    QVERIFY(QDir().rename(dir, FileLayer::parkedName(tasks.stagingFolder())));
    // True means something was put back. The second call below finds nothing to do and returns
    // false, so it can be run each time a lesson is opened.
    QVERIFY(LessonTasks::recover(dir));
    QCOMPARE(quizView(dir), (QStringList{"c|wc|", "a|wa|", "b|wb|"}));
    QVERIFY(!LessonTasks::recover(dir));
}

// Each operation is written as words that the test splits, and `after` is the finished order.
// Moves in both directions and deletions in the middle and at the end shift the other tasks
// differently.
void TestLessonEdit::renumberingInterruptedAtEachStep_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QStringList>("after");
    QTest::newRow("move first to last") << "move 1 4" << QStringList{"b|wb|pb", "c|wc|pc", "d|wd|pd", "a|wa|pa"};
    QTest::newRow("move last to first") << "move 4 1" << QStringList{"d|wd|pd", "a|wa|pa", "b|wb|pb", "c|wc|pc"};
    QTest::newRow("delete second") << "delete 2" << QStringList{"a|wa|pa", "c|wc|pc", "d|wd|pd"};
    QTest::newRow("delete last") << "delete 4" << QStringList{"a|wa|pa", "b|wb|pb", "c|wc|pc"};
}

void TestLessonEdit::renumberingInterruptedAtEachStep()
{
    QFETCH(QString, operation);
    QFETCH(QStringList, after);
    const QStringList before{"a|wa|pa", "b|wb|pb", "c|wc|pc", "d|wd|pd"};
    const QStringList words = operation.split(u' ');
    FileLayer layer;
    int stepsNeeded = -1;
    // Tries the operation with 0 steps allowed, then 1, and so on until it finishes. If it needs
    // 12, limits 0 to 11 stop it and 12 lets it through; stepsNeeded becomes 12 and the loop ends.
    for (int limit = 0; stepsNeeded < 0 || limit <= stepsNeeded; ++limit) {
        // Each limit gets a fresh lesson, so what one interruption leaves behind cannot affect the
        // next round.
        const QString dir = m_base + QStringLiteral("/Урок%1").arg(limit);
        QDir().mkpath(dir);
        LessonTasks tasks(dir, layer);
        for (const char *word : {"a", "b", "c", "d"})
            tasks.addTask({QString::fromLatin1(word)}, QByteArray("w") + word, QByteArray("p") + word);
        // The count starts and the limit is set after the four tasks are made. Otherwise making
        // them would use up the steps, and the stop would fall before the renumbering.
        layer.resetSteps();
        layer.setStepLimit(limit);
        bool interrupted = false;
        try {
            if (words.at(0) == QLatin1String("move"))
                tasks.moveTask(words.at(1).toInt(), words.at(2).toInt());
            else
                tasks.removeTask(words.at(1).toInt());
        } catch (const Interrupted &) {
            interrupted = true;
        }
        // The next round makes its tasks through the same layer, so the limit must be lifted
        // whether or not this round was stopped.
        layer.setStepLimit(-1);
        const QStringList seen = quizView(dir);
        // The old order or the new one passes, whichever side of the swap the stop fell on. A
        // mixture, a gap or a task with another's sound fails.
        QVERIFY2(seen == before || seen == after,
                 qPrintable(QStringLiteral("stopped before step %1: %2").arg(limit).arg(seen.join(u' '))));
        if (!interrupted) {
            // A run that was not stopped must show the new order; the check above would also
            // accept one that did nothing.
            QCOMPARE(seen, after);
            stepsNeeded = layer.stepsTaken();
        } else {
            // The editor opened again finds the lesson whole and can carry on.
            QCOMPARE(tasks.count(), int(seen.size()));
        }
    }
    // Guards the test itself: if the layer stopped counting steps, the loop would end at once and
    // hardly any interruption would have been tried.
    QVERIFY(stepsNeeded > 10);
}

// While a quiz shows "Животные" (announced as the quiz announces it: lessonbase/lessonplay), every
// step that would change its task numbers or take its folder away is refused with a message that
// says why and how many quizzes show it; nothing on disk changes. Once the quiz has gone, the
// same step goes through.
void TestLessonEdit::playedLessonKeepsItsNumbers_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("played"); // the folder the quizzes show, below the base folder
    QTest::addColumn<int>("quizzes");
    QTest::addColumn<QString>("message");
    const QString one = QStringLiteral("Это занятие сейчас выполняют ученики: оно открыто в 1 викторине (на этом или других "
                                       "компьютерах). ");
    QTest::newRow("remove task") << "remove task" << "животные" << 1 << one + renumberLater;
    QTest::newRow("move task") << "move task" << "Животные" << 1 << one + renumberLater;
    QTest::newRow("reorder, three quizzes")
        << "reorder" << "Животные" << 3
        << QStringLiteral("Это занятие сейчас выполняют ученики: оно открыто в 3 викторинах (на этом или других компьютерах). ")
               + renumberLater;
    QTest::newRow("rename lesson") << "rename lesson" << "Животные" << 1 << one + renameLater;
    QTest::newRow("remove lesson") << "remove lesson" << "Животные" << 1 << one + renameLater;
    QTest::newRow("a lesson inside it played")
        << "remove task" << "Животные/Малыши" << 1
        << QStringLiteral("Это занятие сейчас выполняют ученики: открыто занятие, которое лежит в его папке. ") + renumberLater;
}

void TestLessonEdit::playedLessonKeepsItsNumbers()
{
    QFETCH(QString, step);
    QFETCH(QString, played);
    QFETCH(int, quizzes);
    QFETCH(QString, message);
    Menu menu(m_base);
    menu.createLesson(QStringLiteral("Животные"));
    const QString dir = m_base + QStringLiteral("/Животные");
    LessonTasks tasks(dir);
    for (const char *word : {"корова", "утка", "кошка"})
        tasks.addTask({QString::fromUtf8(word)}, QByteArray("w") + word, QByteArray("p") + word);
    QDir().mkpath(dir + QStringLiteral("/Малыши"));
    LessonTasks(dir + QStringLiteral("/Малыши")).addTask({QStringLiteral("телёнок")});
    const QStringList before = quizView(dir);
    const QByteArray menuBefore = fileBytes(lesson::menuPath(m_base));

    auto run = [&] {
        if (step == QLatin1String("remove task"))
            tasks.removeTask(1);
        else if (step == QLatin1String("move task"))
            tasks.moveTask(1, 3);
        else if (step == QLatin1String("reorder"))
            tasks.reorder({3, 2, 1});
        else if (step == QLatin1String("rename lesson"))
            menu.renameLesson(0, QStringLiteral("Звери"));
        else
            menu.removeLesson(0);
    };
    {
        std::vector<presence::Announcement> shown;
        for (int i = 0; i < quizzes; ++i) {
            shown.push_back(lessonplay::announce(m_base + u'/' + played, 0));
            QVERIFY(shown.back().held());
        }
        QString refused;
        try {
            run();
        } catch (const AppError &e) {
            refused = e.message();
        }
        QCOMPARE(refused, message);
        QCOMPARE(quizView(dir), before);
        QCOMPARE(fileBytes(lesson::menuPath(m_base)), menuBefore);
    }
    run();
    QVERIFY(fileBytes(lesson::menuPath(m_base)) != menuBefore || quizView(dir) != before);
}

// Saving a text, a sound or a picture, or adding a task at the end, changes no task's number:
// the quiz asks the same tasks under the same numbers, and these steps go on while it plays.
void TestLessonEdit::stepsThatKeepTheNumbersGoOn()
{
    const QString dir = m_base + QStringLiteral("/Животные");
    QDir().mkpath(dir);
    LessonTasks tasks(dir);
    tasks.addTask({QStringLiteral("корова")}, "w1", "p1");
    tasks.addTask({QStringLiteral("утка")}, "w2", "p2");
    const presence::Announcement quiz = lessonplay::announce(dir, 0);
    QVERIFY(quiz.held());
    tasks.setLines(1, {QStringLiteral("Кто мычит?"), QStringLiteral("корова")});
    tasks.setSound(2, "w2 again");
    tasks.setPicture(2, "p2 again");
    tasks.addTask({QStringLiteral("кошка")});
    QCOMPARE(quizView(dir), (QStringList{QStringLiteral("корова|w1|p1"), QStringLiteral("утка|w2 again|p2 again"),
                                         QStringLiteral("кошка||")}));
    Menu(m_base).createLesson(QStringLiteral("Птицы"));
    QVERIFY_THROWS_EXCEPTION(AppError, tasks.removeTask(3));
}

// A task text, menu.txt or a sound far larger than any lesson needs (sparse files here) is not
// read whole: the editor says which file is too large and how large, and changes nothing.
void TestLessonEdit::hugeFilesReadWithinBounds()
{
    Menu menu(m_base);
    menu.createLesson(QStringLiteral("Животные"));
    const QString dir = m_base + QStringLiteral("/Животные");
    LessonTasks tasks(dir);
    tasks.addTask({QStringLiteral("корова")}, "w1");
    tasks.addTask({QStringLiteral("утка")});
    auto grow = [](const QString &path, qint64 size) { QVERIFY(QFile(path).resize(size)); };
    auto message = [](const std::function<void()> &step) {
        try {
            step();
        } catch (const AppError &e) {
            return e.message();
        }
        return QString();
    };

    grow(dir + QStringLiteral("/2.txt"), qint64(8) << 30);
    QVERIFY2(message([&] { tasks.lines(2); }).startsWith(QStringLiteral("Файл 2.txt слишком велик (8 ГБ)")),
             qPrintable(message([&] { tasks.lines(2); })));
    QCOMPARE(tasks.answer(1), QStringLiteral("корова"));

    grow(dir + QStringLiteral("/1.wav"), qint64(4) << 30);
    QVERIFY2(soundSummary(tasks.soundFile(1)).contains(QStringLiteral("слишком велик (4 ГБ)")),
             qPrintable(soundSummary(tasks.soundFile(1))));

    grow(lesson::menuPath(m_base), qint64(2) << 30);
    QVERIFY(message([&] { menu.lines(); }).startsWith(QStringLiteral("Файл menu.txt слишком велик (2 ГБ)")));
    QVERIFY(!message([&] { menu.createLesson(QStringLiteral("Птицы")); }).isEmpty());
    QCOMPARE(QFileInfo(lesson::menuPath(m_base)).size(), qint64(2) << 30);
    QVERIFY(!QFileInfo::exists(m_base + QStringLiteral("/Птицы")));
}

// The slot defined below is already declared in the class, so the test run includes it.
QTEST_GUILESS_MAIN(TestLessonEdit)
// A teacher with a strict umask still makes lessons the pupils' accounts can read, where the base
// folder lets them read; nothing more is given.
void TestLessonEdit::readableByWhoeverReadsTheBase()
{
    // Keeps the permission bits with the set-group bit and drops the file type. A path that cannot
    // be read gives -1, which matches no expected mode.
    const auto modeOf = [](const QString &path) {
        struct stat st;
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
    };
    // 02750 lets the owner do everything and the group read and enter, gives others nothing, and
    // hands the folder's group on to what is made inside.
    QCOMPARE(::chmod(QFile::encodeName(m_base).constData(), 02750), 0);
    // With this mask new folders would come out as 0700 and files as 0600, closed to the group.
    // The mask belongs to the whole process, so the old one is put back before the checks, which
    // may leave the function early.
    const mode_t before = ::umask(077);
    Menu(m_base).createLesson(QStringLiteral("Птицы"));
    LessonTasks(m_base + QStringLiteral("/Птицы")).addTask({QStringLiteral("ворона")});
    ::umask(before);
    QCOMPARE(modeOf(m_base + QStringLiteral("/Птицы")), 02750);
    // The group's read right comes from the base folder; the right to enter makes no sense for a
    // file and is left out, giving 0640. Others had nothing there and get nothing here.
    QCOMPARE(modeOf(m_base + QStringLiteral("/Птицы/1.txt")), 0640);
    QCOMPARE(modeOf(lesson::menuPath(m_base)), 0640);
}

#include "tst_lessonedit.moc"
