// The teacher's window on a school's small screen: at 1024 x 768 (and with a taskbar taking some
// of it), every page and every tab inside a page is walked through the accessibility interface,
// as a screen reader meets it, and every control it can reach must lie wholly inside the window:
// nothing cut off at the side, nothing pushed out of reach. Whatever controls the pages have is
// walked, so a control added later is held to the same rule. The window itself asks for no
// more than 1000 pixels of width.
#include "basefixture.h"
#include "fakes.h"
#include "teacher/editor/editorview.h"
#include "teacher/mainwindow.h"

#include <QAccessible>
#include <QAction>
#include <QScreen>
#include <QSplitter>
#include <QSettings>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>

namespace {

// The visible controls under `iface` (a control's own parts, a list's rows, are its business)
// whose rectangle does not lie inside `window`, as "name (role, object) at rectangle".
void outside(QAccessibleInterface *iface, const QRect &window, QStringList &out, int &walked)
{
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface *child = iface->child(i);
        if (!child || child->state().invisible)
            continue;
        const QAccessible::Role role = child->role();
        const bool control = child->actionInterface() || child->state().focusable || role == QAccessible::StaticText
            || role == QAccessible::Graphic || role == QAccessible::ProgressBar;
        if (control) {
            ++walked;
            const QRect r = child->rect();
            if (!r.isEmpty() && !window.contains(r)) {
                const QRect s = r;
                out.append(QStringLiteral("«%1» (role %2, object %3) at %4,%5 %6×%7")
                               .arg(child->text(QAccessible::Name), QString::number(int(role)),
                                    child->object() ? child->object()->objectName() : QString())
                               .arg(s.x())
                               .arg(s.y())
                               .arg(s.width())
                               .arg(s.height()));
            }
        }
        if (role == QAccessible::List || role == QAccessible::Table || role == QAccessible::Tree)
            continue;
        outside(child, window, out, walked);
    }
}

} // namespace

class TestScreenFit : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void everyControlInsideTheWindow_data();
    void everyControlInsideTheWindow();
    void noWiderThanTheScreen();
    void columnsKeepTheirWidths();

private:
    QTemporaryDir m_dir;
    QString m_base;
    RecordingSound m_sound;
};

void TestScreenFit::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QSettings().clear();
    m_base = m_dir.filePath(QStringLiteral("база"));
    fixture::writeCleanBase(m_base);
    fixture::writeLines(QDir(m_base).filePath(QStringLiteral("rezultat.txt")),
                        {QStringLiteral("05.03.2004,9:07:03,Аня-20  баллов."), QStringLiteral("06.03.2004,9:07:03,Пётр-10  баллов.")});
}

void TestScreenFit::everyControlInsideTheWindow_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("history");
    // The window maximized on a 1024 x 768 screen, its title bar above it (openbox's, 20
    // pixels); with a desktop panel of 40 pixels too; with the history of changes beside the page.
    QTest::newRow("1024 x 768") << QSize(1024, 748) << false;
    QTest::newRow("1024 x 768 with a panel") << QSize(1024, 708) << false;
    QTest::newRow("1024 x 768 with the history") << QSize(1024, 748) << true;
}

void TestScreenFit::everyControlInsideTheWindow()
{
    QFETCH(QSize, size);
    QFETCH(bool, history);
    TeacherWindow window(m_sound, [] { return false; });
    QVERIFY(window.openBase(m_base));
    window.resize(size);
    window.show();
    if (history)
        window.findChild<QAction *>(QStringLiteral("showHistory"))->trigger();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(!window.checking());
    QCOMPARE(window.size(), size);
    const QRect inside(window.mapToGlobal(QPoint(0, 0)), window.size());

    QTabWidget *pages = window.pages();
    for (int page = 0; page < pages->count(); ++page) {
        pages->setCurrentIndex(page);
        QCoreApplication::processEvents();
        // Tabs inside the page ("По вопросам") are walked one by one too.
        QList<QTabWidget *> inner = pages->widget(page)->findChildren<QTabWidget *>();
        inner.prepend(nullptr);
        for (QTabWidget *tabs : std::as_const(inner)) {
            for (int tab = 0; tab < (tabs ? tabs->count() : 1); ++tab) {
                if (tabs)
                    tabs->setCurrentIndex(tab);
                QCoreApplication::processEvents();
                QStringList out;
                int walked = 0;
                outside(QAccessible::queryAccessibleInterface(&window), inside, out, walked);
                const QString where = pages->tabText(page) + (tabs ? QStringLiteral(" / ") + tabs->tabText(tab) : QString());
                QVERIFY2(walked > 10, qPrintable(where));
                QVERIFY2(out.isEmpty(), qPrintable(where + QStringLiteral(": outside the window: ") + out.join(QStringLiteral("; "))));
            }
        }
    }
}

void TestScreenFit::noWiderThanTheScreen()
{
    TeacherWindow window(m_sound, [] { return false; });
    QVERIFY(window.openBase(m_base));
    window.show();
    for (int page = 0; page < window.pages()->count(); ++page) {
        window.pages()->setCurrentIndex(page);
        QCoreApplication::processEvents();
    }
    QVERIFY2(window.minimumSizeHint().width() <= 1000, qPrintable(QString::number(window.minimumSizeHint().width())));
    QVERIFY2(window.minimumSize().width() <= 1000, qPrintable(QString::number(window.minimumSize().width())));
}

// The editor's three columns stay as wide as they are while what they show changes (a long
// answer, a long line in the list), and as the teacher left them when the window opens again.
void TestScreenFit::columnsKeepTheirWidths()
{
    fixture::writeLines(QDir(m_base).filePath(QStringLiteral("Урок/2.txt")),
                        {QStringLiteral("вопрос"), QStringLiteral("очень длинный ответ, который никак не помещается в одну строку списка заданий")});
    QList<int> set;
    {
        TeacherWindow window(m_sound, [] { return false; });
        QVERIFY(window.openBase(m_base));
        window.resize(1024, 748);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.pages()->setCurrentIndex(2);
        EditorView *editor = window.editorView();
        QSplitter *columns = editor->columns();
        columns->setSizes({260, 240, 480});
        QCoreApplication::processEvents();
        set = columns->sizes();
        for (int task : {2, 1, 2, 3}) {
            editor->selectTask(task);
            QCoreApplication::processEvents();
            QCOMPARE(columns->sizes(), set);
        }
        window.close();
    }
    TeacherWindow again(m_sound, [] { return false; });
    QVERIFY(again.openBase(m_base));
    again.resize(1024, 748);
    again.show();
    QVERIFY(QTest::qWaitForWindowExposed(&again));
    again.pages()->setCurrentIndex(2);
    QCoreApplication::processEvents();
    QCOMPARE(again.editorView()->columns()->sizes(), set);
}

QTEST_MAIN(TestScreenFit)
#include "tst_screenfit.moc"
