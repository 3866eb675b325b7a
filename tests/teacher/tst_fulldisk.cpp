// A disk that is really full (a small tmpfs of the test's own, so run as root): every editing
// step and both exports leave every old file byte for byte as it was, leave no temporary file,
// and the teacher reads that the disk is full. Steps that need no new space may succeed.
#include "basefixture.h"
#include "fakes.h"
#include "hostilebase.h"
#include "smalldisk.h"

#include "teacher/editor/menu.h"
#include "teacher/editor/tasks.h"
#include "teacher/mainwindow.h"
#include "teacher/results/resultsmodel.h"
#include "teacher/results/resultsview.h"

#include "lessonbase/lesson.h"
#include "platform/notfollowing.h"
#include "platform/widgets/dialogs.h"

#include <QAction>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>

using namespace edit;

// Runs each editing step and both exports against a lesson base on a small disk with no space
// left. For every data row init() rebuilds the base and only then fills the disk, and cleanup()
// frees it so the next row can be written. Each test lists the whole disk before acting and
// compares that with a second listing after a failure. The base path and the mounted disk are
// shared by all rows, so no row may rely on what an earlier one left behind.
class TestFullDisk : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void editingSteps_data();
    void editingSteps();
    void exports_data();
    void exports();

private:
    SmallDisk m_disk;
    // Lives as long as the test object, because the environment variable set in initTestCase()
    // points into it until the last row has run.
    QTemporaryDir m_data;
    QString m_base;
};

void TestFullDisk::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QSettings().clear();
    // 4 << 20 is 4194304 bytes, 4 MiB. Every base that init() writes has to fit in this before the
    // filling starts.
    MOUNT_SMALL_DISK(m_disk, 4 << 20);
    m_base = QDir(m_disk.path()).filePath(QStringLiteral("база"));
    // The trash and the program's own folder are on another disk, one with room.
    qputenv("XDG_DATA_HOME", m_data.path().toUtf8());
    FileLayer::standard().setStepLimit(-1);
}

void TestFullDisk::init()
{
    // Qt Test calls init() before each data row, so the previous row's tree goes first; otherwise
    // its renamed or removed items would carry over.
    files::removeTree(m_base);
    fixture::writeCleanBase(m_base);
    fixture::writeLesson(m_base, QStringLiteral("Второй"), 3);
    // The order here fixes the indices used in editingSteps(): lesson 0 is "Урок" and lesson 1 is
    // "Второй".
    fixture::writeLines(QDir(m_base).filePath(QStringLiteral("menu.txt")), {QStringLiteral("Урок"), QStringLiteral("Второй")});
    fixture::writeLines(QDir(m_base).filePath(QStringLiteral("rezultat.txt")),
                        {QStringLiteral("05.03.2004,9:07:03,Аня-20  баллов."), QStringLiteral("06.03.2004,9:07:03,Пётр-10  баллов.")});
    // The exports write to these same two names, so a failed export has an old file it could
    // damage, and the listing would show it.
    fixture::writeBytes(QDir(m_base).filePath(QStringLiteral("результаты.csv")), "old csv");
    fixture::writeBytes(QDir(m_base).filePath(QStringLiteral("результаты.pdf")), "%PDF old");
    // Must stay last: everything above needs free space.
    m_disk.fill();
}

void TestFullDisk::cleanup()
{
    m_disk.unfill();
}

void TestFullDisk::editingSteps_data()
{
    QTest::addColumn<QString>("step");
    // True means success is itself an error. False allows either outcome: the step goes through,
    // or it fails and leaves the disk unchanged.
    QTest::addColumn<bool>("needsRoom");
    QTest::newRow("new lesson") << "create" << true;
    QTest::newRow("rename lesson") << "rename" << true;
    QTest::newRow("move lesson (\"Ниже\")") << "movelesson" << true;
    QTest::newRow("remove lesson") << "removelesson" << true;
    QTest::newRow("add task") << "add" << true;
    QTest::newRow("save text") << "text" << true;
    QTest::newRow("set sound") << "sound" << true;
    QTest::newRow("set picture") << "picture" << true;
    QTest::newRow("move task") << "move" << false;
    QTest::newRow("remove task") << "remove" << false;
}

void TestFullDisk::editingSteps()
{
    QFETCH(QString, step);
    QFETCH(bool, needsRoom);
    // Taken from the root of the disk, not from the base, so a temporary file left beside the base
    // folder is noticed too.
    const QStringList before = HostileBase::listing(m_disk.path());
    Menu menu(m_base);
    LessonTasks tasks(QDir(m_base).filePath(QStringLiteral("Урок")), FileLayer::standard(), m_base);
    QString message;
    try {
        if (step == QLatin1String("create"))
            menu.createLesson(QStringLiteral("Новое"));
        else if (step == QLatin1String("rename"))
            menu.renameLesson(0, QStringLiteral("Другое"));
        else if (step == QLatin1String("movelesson"))
            menu.moveLesson(0, 1);
        else if (step == QLatin1String("removelesson"))
            menu.removeLesson(0);
        else if (step == QLatin1String("add"))
            tasks.addTask({QStringLiteral("новое")});
        else if (step == QLatin1String("text"))
            tasks.setLines(1, {QStringLiteral("вопрос подлиннее"), QStringLiteral("ответ")});
        else if (step == QLatin1String("sound"))
            tasks.setSound(1, fixture::smallWav());
        else if (step == QLatin1String("picture"))
            tasks.setPicture(1, QByteArray(5000, 'B'));
        else if (step == QLatin1String("move"))
            tasks.moveTask(3, 1);
        else if (step == QLatin1String("remove"))
            tasks.removeTask(2);
    } catch (const AppError &e) {
        message = e.message();
    }
    // An empty message stands for "nothing was thrown". Only the "move" and "remove" rows can get
    // past the next check.
    if (message.isEmpty()) {
        QVERIFY2(!needsRoom, "a step that writes new bytes succeeded on a full disk");
        lesson::TaskTable table;
        // A minimum, not an exact number, since the row that gets here may have removed a task.
        QVERIFY(lesson::loadTasks(QDir(m_base).filePath(QStringLiteral("Урок")), table) >= 9);
        return;
    }
    QVERIFY2(message.startsWith(QStringLiteral("Диск заполнен: ")), qPrintable(message));
    // Only the base folder is looked for, because the file that could not be written differs from
    // step to step.
    QVERIFY2(message.contains(m_base), qPrintable(message));
    QCOMPARE(HostileBase::listing(m_disk.path()), before);
}

void TestFullDisk::exports_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("csv") << "csv";
    QTest::newRow("pdf") << "pdf";
}

void TestFullDisk::exports()
{
    QFETCH(QString, kind);
    const QStringList before = HostileBase::listing(m_disk.path());
    const QString path = QDir(m_base).filePath(QStringLiteral("результаты.") + kind);

    // The view's own answer, and what the teacher reads through the window's menu.
    ResultsView view;
    view.setBase(m_base, {});
    view.model()->finishReading();
    QString error;
    const bool written = kind == QLatin1String("csv") ? view.exportCsv(path, u';', &error) : view.exportPdf(path, &error);
    QVERIFY(!written);
    QCOMPARE(error, QStringLiteral("Диск заполнен: ") + path);
    QCOMPARE(HostileBase::listing(m_disk.path()), before);

    RecordingSound sound;
    TeacherWindow window(sound, [] { return true; });
    QVERIFY(window.openBase(m_base));
    dialogs::ScriptedDialogs scripted;
    // Queued before the action is triggered, as trigger() runs the connected slots at once. For
    // CSV the chosen filter names the same ";" that was passed to exportCsv() above.
    scripted.answer(QStringList{path, kind == QLatin1String("csv") ? QStringLiteral("CSV, разделитель «;» (*.csv)") : QString()});
    const QKeySequence keys = kind == QLatin1String("csv") ? QKeySequence(Qt::CTRL | Qt::Key_E) : QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P);
    bool triggered = false;
    for (QAction *action : window.findChildren<QAction *>()) {
        // Only the first action with the shortcut fires; a second would ask again and upset the
        // single warning expected below.
        if (action->shortcut() == keys && !triggered) {
            action->trigger();
            triggered = true;
        }
    }
    QVERIFY(triggered);
    QCOMPARE(scripted.texts(dialogs::Kind::Warning), QStringList{QStringLiteral("Диск заполнен: ") + path});
    // Compared with the listing from the start, so this covers the direct export, opening the
    // window and the menu export together.
    QCOMPARE(HostileBase::listing(m_disk.path()), before);
}

QTEST_MAIN(TestFullDisk)
#include "tst_fulldisk.moc"
