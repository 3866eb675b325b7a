// Text typed in a task is never thrown away: the teacher's window offscreen, a task's text typed
// on the editor page, then each way away from it (another task, a new task, another lesson, a
// step on the task, another page, another base folder, closing, Ctrl+Q, the desktop's log-out).
// Text that can be saved is in the task's file afterwards, byte for byte; text that cannot (no
// answer left) keeps the teacher where they are and says why, and closing asks, going only on Yes.
#include "basefixture.h"
#include "fakes.h"
#include "teacher/editor/editorview.h"
#include "teacher/mainwindow.h"

#include "platform/widgets/dialogs.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QSettings>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>

#include <functional>

namespace {
using Path = std::function<void(TeacherWindow &)>;

QListWidget *list(TeacherWindow &w, const char *name)
{
    return w.findChild<QListWidget *>(QLatin1String(name));
}

void click(TeacherWindow &w, const char *name)
{
    auto *b = w.findChild<QPushButton *>(QLatin1String(name));
    QVERIFY2(b && b->isEnabled(), name);
    b->click();
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

class TestKeepText : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void typedTextKept_data();
    void typedTextKept();
    void unsavableTextNeverDropped_data();
    void unsavableTextNeverDropped();
    void newTaskKeptAsTheTeacherLeaves();

private:
    void paths();
    void type(const QString &text);
    QString task(int n) const { return QDir(m_base).filePath(QStringLiteral("Урок/%1.txt").arg(n)); }

    QTemporaryDir m_dir;
    QString m_base;
    QString m_otherBase;
    RecordingSound m_sound;
    std::unique_ptr<TeacherWindow> m_window;
};

void TestKeepText::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    qputenv("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("data")).toUtf8());
}

void TestKeepText::init()
{
    QSettings().clear();
    m_base = m_dir.filePath(QStringLiteral("база-%1").arg(QString::fromLatin1(QTest::currentDataTag()).toHtmlEscaped()));
    m_otherBase = m_base + QStringLiteral("-другая");
    for (const QString &base : {m_base, m_otherBase}) {
        QDir(base).removeRecursively();
        fixture::writeCleanBase(base);
    }
    fixture::writeLesson(m_base, QStringLiteral("Второй"), 3);
    fixture::writeLines(QDir(m_base).filePath(QStringLiteral("menu.txt")), {QStringLiteral("Урок"), QStringLiteral("Второй")});
    m_window = std::make_unique<TeacherWindow>(m_sound, [] { return false; });
    QVERIFY(m_window->openBase(m_base));
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // Shortcuts (Ctrl+Q) reach the active window only.
    QApplication::setActiveWindow(m_window.get());
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    m_window->pages()->setCurrentIndex(2);
    QVERIFY(m_window->editorView());
    list(*m_window, "taskList")->setCurrentRow(1); // task 2
    QCOMPARE(m_window->editorView()->currentTask(), 2);
}

void TestKeepText::cleanup()
{
    m_window.reset();
}

void TestKeepText::type(const QString &text)
{
    auto *field = m_window->findChild<QPlainTextEdit *>(QStringLiteral("taskText"));
    field->setFocus();
    field->selectAll();
    field->insertPlainText(text);
}

// Every way away from the task, and where the teacher is afterwards: true when still in the
// editor with the task shown (the window open).
void TestKeepText::paths()
{
    QTest::addColumn<Path>("leave");
    QTest::addColumn<bool>("staysOnTask");
    QTest::newRow("another task") << Path([](TeacherWindow &w) { list(w, "taskList")->setCurrentRow(4); }) << false;
    QTest::newRow("new task") << Path([](TeacherWindow &w) { click(w, "newTask"); }) << false;
    QTest::newRow("another lesson") << Path([](TeacherWindow &w) { list(w, "lessonList")->setCurrentRow(1); }) << false;
    QTest::newRow("a step on the task") << Path([](TeacherWindow &w) { click(w, "removeSound"); }) << true;
    QTest::newRow("a step on the lessons") << Path([](TeacherWindow &w) { click(w, "lessonDown"); }) << false;
    QTest::newRow("another page") << Path([](TeacherWindow &w) { w.pages()->setCurrentIndex(0); }) << false;
    QTest::newRow("another base") << Path([this](TeacherWindow &w) { w.openBase(m_otherBase); }) << false;
    QTest::newRow("close") << Path([](TeacherWindow &w) { w.close(); }) << false;
    QTest::newRow("Ctrl+Q") << Path([](TeacherWindow &w) { QTest::keyClick(&w, Qt::Key_Q, Qt::ControlModifier); }) << false;
    // The log-out goes on when the text is kept, or when the teacher lets it go.
    QTest::newRow("log-out") << Path([](TeacherWindow &w) {
        const bool unsaved = w.editorView()->textUnsaved();
        const bool go = w.keepForLogout(true);
        QCOMPARE(go, !unsaved || !w.editorView()->textUnsaved());
    }) << true;
}

void TestKeepText::typedTextKept_data()
{
    paths();
}

void TestKeepText::typedTextKept()
{
    QFETCH(Path, leave);
    dialogs::ScriptedDialogs scripted;
    scripted.answer(true); // "move the lesson down?" is not asked; were anything asked, Yes
    type(QStringLiteral("Кто мяукает?\nкошка"));
    QVERIFY(m_window->isWindowModified());
    QVERIFY(m_window->editorView()->textUnsaved());
    QVERIFY(list(*m_window, "taskList")->item(1)->text().endsWith(QStringLiteral("не сохранено")));

    leave(*m_window);
    QCOMPARE(fileBytes(task(2)), textfile::encode(QStringLiteral("Кто мяукает?\r\nкошка\r\n")));
    QVERIFY(!m_window->isWindowModified());
    QVERIFY(scripted.texts(dialogs::Kind::Error).isEmpty());
}

void TestKeepText::unsavableTextNeverDropped_data()
{
    paths();
}

// All text taken out leaves no answer: the file keeps its text, the teacher stays with the
// empty field and is told; closing asks, and only Yes closes.
void TestKeepText::unsavableTextNeverDropped()
{
    QFETCH(Path, leave);
    QFETCH(bool, staysOnTask);
    Q_UNUSED(staysOnTask);
    const QByteArray before = fileBytes(task(2));
    const QString tag = QString::fromLatin1(QTest::currentDataTag());
    const bool closing = tag == QLatin1String("close") || tag == QLatin1String("Ctrl+Q") || tag == QLatin1String("log-out");
    {
        dialogs::ScriptedDialogs scripted;
        scripted.answer(false); // closing: "close without it?" No
        type(QString());
        QVERIFY(m_window->editorView()->textUnsaved());
        leave(*m_window);
        QCOMPARE(fileBytes(task(2)), before);
        QVERIFY(m_window->isVisible());
        QCOMPARE(m_window->pages()->currentIndex(), 2);
        QCOMPARE(m_window->baseDir(), QFileInfo(m_base).canonicalFilePath());
        QCOMPARE(m_window->editorView()->currentLesson(), 0);
        QCOMPARE(m_window->editorView()->currentTask(), 2);
        QVERIFY(m_window->editorView()->textUnsaved());
        QVERIFY(m_window->isWindowModified());
        if (closing) {
            QCOMPARE(scripted.texts(dialogs::Kind::Question).size(), 1);
            QVERIFY2(scripted.texts(dialogs::Kind::Question).first().contains(QStringLiteral("Закрыть, не сохранив")),
                     qPrintable(scripted.texts(dialogs::Kind::Question).first()));
        } else {
            const QStringList errors = scripted.texts(dialogs::Kind::Error);
            QCOMPARE(errors.size(), 1);
            QVERIFY2(errors.first().startsWith(QStringLiteral("Текст задания 2 не сохранён: Последняя строка задания — ответ")),
                     qPrintable(errors.first()));
        }
    }
    if (closing && tag != QLatin1String("log-out")) {
        // Yes: the window closes, the file as it was.
        dialogs::ScriptedDialogs scripted;
        scripted.answer(true);
        leave(*m_window);
        QVERIFY(!m_window->isVisible());
        QCOMPARE(fileBytes(task(2)), before);
    }
}

// A new task's text becomes the next task when the teacher goes to another; a new task left
// with nothing typed leaves nothing behind.
void TestKeepText::newTaskKeptAsTheTeacherLeaves()
{
    dialogs::ScriptedDialogs scripted;
    click(*m_window, "newTask");
    QVERIFY(!m_window->isWindowModified());
    type(QStringLiteral("пёс"));
    QVERIFY(m_window->isWindowModified());
    QCOMPARE(list(*m_window, "taskList")->count(), 11);
    QCOMPARE(list(*m_window, "taskList")->item(10)->text(), QStringLiteral("11. (новое задание) — не сохранено"));
    list(*m_window, "taskList")->setCurrentRow(0);
    QCOMPARE(fileBytes(task(11)), textfile::encode(QStringLiteral("пёс\r\n")));
    QCOMPARE(m_window->editorView()->currentTask(), 1);

    click(*m_window, "newTask");
    list(*m_window, "taskList")->setCurrentRow(3);
    QVERIFY(!QFileInfo::exists(task(12)));
    QCOMPARE(list(*m_window, "taskList")->count(), 11);
    QVERIFY(scripted.asked().isEmpty());
}

QTEST_MAIN(TestKeepText)
#include "tst_keeptext.moc"
