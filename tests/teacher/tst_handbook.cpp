// The handbook in the teacher's program: F1 on each page opens it at that page's section (the
// sections follow one another in the text: the Lessons page, the editor, the Results page), and
// the handbook is the program's own Russian text.
#include "basefixture.h"
#include "fakes.h"
#include "teacher/handbook.h"
#include "teacher/mainwindow.h"

#include <QAction>
#include <QScrollBar>
#include <QSettings>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>

class TestHandbook : public QObject
{
    Q_OBJECT
private slots:
    void eachPageOpensItsSection();
};

void TestHandbook::eachPageOpensItsSection()
{
    QStandardPaths::setTestModeEnabled(true);
    QSettings().clear();
    QTemporaryDir dir;
    fixture::writeCleanBase(dir.path());
    RecordingSound sound;
    TeacherWindow window(sound, [] { return false; });
    QVERIFY(window.openBase(dir.path()));
    window.resize(1024, 748);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QAction *help = nullptr;
    for (QAction *a : window.findChildren<QAction *>()) {
        if (a->shortcut() == QKeySequence(QKeySequence::HelpContents))
            help = a;
    }
    QVERIFY(help);

    QMap<int, int> scrolled; // page -> where the handbook stands
    for (int page : {0, 2, 1}) {
        window.pages()->setCurrentIndex(page);
        help->trigger();
        QTextBrowser *browser = window.handbook()->browser();
        QVERIFY(window.handbook()->isVisible());
        QCoreApplication::processEvents();
        scrolled[page] = browser->verticalScrollBar()->value();
    }
    const QString text = window.handbook()->browser()->toPlainText();
    for (const char *title : {"Страница «Занятия»", "Страница «Правка занятий»: как сделать занятие", "Страница «Результаты»",
                              "Ничего не теряется"})
        QVERIFY2(text.contains(QString::fromUtf8(title)), title);
    QVERIFY2(scrolled[0] < scrolled[2] && scrolled[2] < scrolled[1],
             qPrintable(QStringLiteral("%1 %2 %3").arg(scrolled[0]).arg(scrolled[2]).arg(scrolled[1])));
}

QTEST_MAIN(TestHandbook)
#include "tst_handbook.moc"
