// Every editing step over a base folder a pupil has laid traps in (tests/support/hostilebase):
// nothing outside the base folder changes (its listing with checksums before and after), a
// lesson that is a link or is reached through one is refused with a message saying so, and
// every other step succeeds inside the base folder, links carried or replaced as links.
#include "hostilebase.h"

#include "teacher/editor/menu.h"
#include "teacher/editor/tasks.h"

#include "lessonbase/lesson.h"
#include "platform/notfollowing.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace edit;

namespace {
// lstat looks at the entry itself rather than its target, so a link that leads outside or to
// nothing still counts as a link. A path that does not exist gives false.
bool isLink(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}
} // namespace

// QTest runs init() and cleanup() around each data row, so a step works on a freshly laid set of
// traps. The tests take listings, let runStep() make one editor call described by a short text,
// and compare the listings afterwards.
class TestHostileBase : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void everyStepStaysInside_data();
    void everyStepStaysInside();
    void linkedLessonsRefused_data();
    void linkedLessonsRefused();
    void recoverTakesOnlyOwnFolders();

private:
    // The step is a verb and its numbers, separated by single spaces; the line names the lesson
    // that the task steps work on.
    void runStep(const QString &step, const QString &line);
    std::unique_ptr<QTemporaryDir> m_tmp;
    std::unique_ptr<HostileBase> m_hostile;
};

// A name that is not UTF-8 and a pipe are more than QTemporaryDir removes.
void TestHostileBase::cleanup()
{
    // Runs after failed rows too, while m_tmp still knows the path. The QTemporaryDir object
    // itself goes at the next init() or with the test object.
    files::removeTree(m_tmp->path());
}

void TestHostileBase::init()
{
    m_tmp = std::make_unique<QTemporaryDir>();
    m_hostile = std::make_unique<HostileBase>(m_tmp->path());
    QDir().mkpath(m_tmp->filePath(QStringLiteral("data")));
    // Removed lessons go to the trash under XDG_DATA_HOME. Pointing it into the temporary folder
    // keeps the tests out of the user's real trash and lets everyStepStaysInside() look for the
    // removed link there.
    qputenv("XDG_DATA_HOME", m_tmp->filePath(QStringLiteral("data")).toUtf8());
    FileLayer::standard().setStepLimit(-1);
}

// Splits the step and makes the one matching call: "movelesson 0 3" becomes moveLesson(0, 3). Menu
// steps find their lesson by number and make no use of the line. An AppError is left to the
// caller, since one test takes it as a failure and the other expects it.
void TestHostileBase::runStep(const QString &step, const QString &line)
{
    const QString base = m_hostile->base();
    Menu menu(base);
    LessonTasks tasks(lesson::lessonFolder(base, line), FileLayer::standard(), base);
    const QStringList words = step.split(u' ');
    const QString verb = words.at(0);
    // The word must be there: a verb that reads two numbers needs a row with two. A word that is
    // not a number would count as 0.
    const auto number = [&](int i) { return words.at(i).toInt(); };
    // In the rows lessons are counted from 0 and tasks from 1, so "rename 0" means the first
    // lesson and "text 1" the first task.
    if (verb == QLatin1String("create"))
        menu.createLesson(QStringLiteral("Новое"));
    else if (verb == QLatin1String("rename"))
        menu.renameLesson(number(1), QStringLiteral("Переименованное"));
    else if (verb == QLatin1String("movelesson"))
        menu.moveLesson(number(1), number(2));
    else if (verb == QLatin1String("removelesson"))
        menu.removeLesson(number(1));
    else if (verb == QLatin1String("add"))
        tasks.addTask({QStringLiteral("новое")}, "RIFF new", "BM new");
    else if (verb == QLatin1String("text"))
        tasks.setLines(number(1), {QStringLiteral("другое")});
    else if (verb == QLatin1String("sound"))
        tasks.setSound(number(1), "RIFF changed");
    else if (verb == QLatin1String("picture"))
        tasks.setPicture(number(1), "BM changed");
    else if (verb == QLatin1String("move"))
        tasks.moveTask(number(1), number(2));
    else if (verb == QLatin1String("remove"))
        tasks.removeTask(number(1));
    else if (verb == QLatin1String("reorder"))
        tasks.reorder({number(1), number(2), number(3)});
    else
        QFAIL(qPrintable(QStringLiteral("no such step: ") + step));
}

void TestHostileBase::everyStepStaysInside_data()
{
    // Lesson 1 is the link and lesson 2 the one reached through a link. The task rows all work on
    // the real lesson, where changes must succeed.
    QTest::addColumn<QString>("step");
    QTest::newRow("new lesson") << "create";
    QTest::newRow("rename lesson") << "rename 0";
    QTest::newRow("rename the linked lesson: the link is renamed") << "rename 1";
    QTest::newRow("move lesson") << "movelesson 0 3";
    QTest::newRow("remove lesson") << "removelesson 0";
    QTest::newRow("remove the linked lesson: the link goes") << "removelesson 1";
    QTest::newRow("remove the lesson reached through a link") << "removelesson 2";
    QTest::newRow("add task") << "add";
    QTest::newRow("set text") << "text 1";
    QTest::newRow("set the sound that is a link") << "sound 2";
    // Writing into this file in place would change the outside file that shares its data, and the
    // checksums in the outside listing would show it.
    QTest::newRow("set the picture that is a hard link outside") << "picture 3";
    QTest::newRow("move task") << "move 3 1";
    QTest::newRow("remove task") << "remove 1";
    QTest::newRow("reorder") << "reorder 3 1 2";
}

void TestHostileBase::everyStepStaysInside()
{
    QFETCH(QString, step);
    const QStringList outsideBefore = m_hostile->outsideListing();
    const QString lesson = m_hostile->lesson(HostileBase::realLesson());
    QElapsedTimer timer;
    timer.start();
    try {
        runStep(step, HostileBase::realLesson());
    } catch (const AppError &e) {
        // No step in this table may be refused, so an AppError fails the row and its message tells
        // why.
        QFAIL(qPrintable(QStringLiteral("refused: ") + e.message()));
    }
    // The 8 GB file a pupil left is carried, never read.
    QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(m_hostile->outsideListing(), outsideBefore);

    // What the quiz reads is whole, and the traps inside the lesson are still what they were.
    if (QFileInfo(lesson).isDir()) {
        // A step may leave no folder under the old name, as removing the lesson does, so these
        // checks run only while there is one.
        lesson::TaskTable table;
        // One task fewer is allowed because of the "remove 1" row.
        QVERIFY(lesson::loadTasks(lesson, table) >= HostileBase::realTasks() - 1);
        QVERIFY(isLink(QDir(lesson).filePath(QStringLiteral("секрет.txt"))));
        QVERIFY(isLink(QDir(lesson).filePath(QStringLiteral("папка-ссылка"))));
        // The cast comes before the shift because 8 << 30, which is 8589934592, does not fit a
        // 32-bit int.
        QCOMPARE(QFileInfo(QDir(lesson).filePath(HostileBase::sparseName())).size(), qint64(8) << 30);
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(QDir(lesson).filePath(HostileBase::sparseName())).constData(), &st), 0);
        // st_blocks counts units of 512 bytes, so the file may occupy less than 512 KiB. A copy
        // that wrote the zeros out would occupy 8 GiB and fail here.
        QVERIFY(st.st_blocks < 1024);
    }
    if (step.startsWith(QLatin1String("sound")) || step.startsWith(QLatin1String("picture"))) {
        // The bool adds 0 or 1: "sound 2" looks at task 2's .wav and "picture 3" at task 3's .bmp.
        // The numbers in those two rows must stay in step with this.
        const QString changed = lesson::taskFile(lesson, 2 + step.startsWith(QLatin1String("picture")),
                                                 step.startsWith(QLatin1String("sound")) ? QStringLiteral(".wav") : QStringLiteral(".bmp"));
        QVERIFY(!isLink(changed));
        QVERIFY(QFile(changed).open(QIODevice::ReadOnly));
    }
    if (step == QLatin1String("removelesson 1")) {
        // The trash must hold the link itself under its own name; a folder here would mean that
        // the target had been moved or copied.
        const QString trashed = m_tmp->filePath(QStringLiteral("data/Trash/files/") + HostileBase::linkedLesson());
        QVERIFY(isLink(trashed));
        QVERIFY(!files::entryExists(m_hostile->lesson(HostileBase::linkedLesson())));
    }
    if (step == QLatin1String("rename 1"))
        QVERIFY(isLink(m_hostile->lesson(QStringLiteral("Переименованное"))));
}

void TestHostileBase::linkedLessonsRefused_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("linkName");
    for (const QString &line : {HostileBase::linkedLesson(), HostileBase::throughLinkLine()}) {
        // The refusal has to name the link to blame: the lesson itself when it is the link,
        // otherwise the folder on the way to it.
        const QString link = line == HostileBase::linkedLesson() ? line : QStringLiteral("Общие");
        // "reorder 2 1 1" names task 1 twice and is no valid order, yet the refusal must still be
        // about the link.
        for (const char *step : {"add", "text 1", "sound 1", "picture 1", "move 2 1", "remove 1", "reorder 2 1 1"}) {
            QTest::addRow("%s: %s", qPrintable(line), step) << line << QString::fromLatin1(step) << link;
        }
    }
}

void TestHostileBase::linkedLessonsRefused()
{
    QFETCH(QString, line);
    QFETCH(QString, step);
    QFETCH(QString, linkName);
    const QStringList outsideBefore = m_hostile->outsideListing();
    const QStringList baseBefore = HostileBase::listing(m_hostile->base());
    // Stays empty when nothing is thrown, so a step that quietly succeeds fails the message check
    // below.
    QString message;
    try {
        runStep(step, line);
    } catch (const AppError &e) {
        message = e.message();
    }
    QVERIFY2(message.contains(QStringLiteral("«%1» — ссылка на другое место; такое занятие здесь не правится.").arg(linkName))
                 || message.contains(QStringLiteral("Папка «%1» на пути к занятию").arg(linkName)),
             qPrintable(message));
    QCOMPARE(m_hostile->outsideListing(), outsideBefore);
    // The refusal must come before any change: not even a staging folder may be left in the base
    // folder.
    QCOMPARE(HostileBase::listing(m_hostile->base()), baseBefore);
}

void TestHostileBase::recoverTakesOnlyOwnFolders()
{
    const QString base = m_hostile->base();
    const QString lesson = m_hostile->lesson(HostileBase::realLesson());
    const QStringList outsideBefore = m_hostile->outsideListing();
    // A renumbering cut short between its renames: the lesson is parked under its fresh name.
    // Beside it only links a pupil planted under older and newer staging names.
    const QString parked = QDir(base).filePath(QStringLiteral(".%1.velgo-new-Ab12Cd.old").arg(HostileBase::realLesson()));
    QVERIFY(QDir().rename(lesson, parked));
    // A half-built new order the same renumbering left: tidied away once the lesson is back.
    const QString leftover = QDir(base).filePath(QStringLiteral(".%1.velgo-new-Zz9Yy8").arg(HostileBase::realLesson()));
    // mkpath makes a folder called 1.txt, so the leftover is not empty and can only be removed as
    // a tree.
    QVERIFY(QDir().mkpath(leftover + QStringLiteral("/1.txt")));
    QVERIFY(LessonTasks::recover(lesson));
    QVERIFY(!files::entryExists(leftover));
    // isDir() follows links, so without the second check a planted link put in the lesson's place
    // would pass.
    QVERIFY(QFileInfo(lesson).isDir() && !isLink(lesson));
    lesson::TaskTable table;
    QCOMPARE(lesson::loadTasks(lesson, table), HostileBase::realTasks());
    QVERIFY(!files::entryExists(parked));
    // The planted links are left as they are, and with nothing of the teacher's parked nothing is
    // taken for the lesson.
    QVERIFY(isLink(QDir(base).filePath(QStringLiteral(".%1.velgo-new.old").arg(HostileBase::realLesson()))));
    QVERIFY(!LessonTasks::recover(m_hostile->lesson(HostileBase::otherLesson() + QStringLiteral("-нет"))));
    // Taking the lesson out of the base folder frees its name with nothing parked for it, so
    // recover() must return false and leave the name free.
    QVERIFY(QDir().rename(m_hostile->lesson(HostileBase::otherLesson()), m_tmp->filePath(QStringLiteral("away"))));
    QVERIFY(!LessonTasks::recover(m_hostile->lesson(HostileBase::otherLesson())));
    QVERIFY(!files::entryExists(m_hostile->lesson(HostileBase::otherLesson())));
    QCOMPARE(m_hostile->outsideListing(), outsideBefore);
}

// Runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestHostileBase)
#include "tst_hostilebase.moc"
