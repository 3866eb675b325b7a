// The Results page as the teacher's program meets it: the module file beside the program. Its
// metadata (the page's name and its File menu actions) is read without loading it, and the
// charts' libraries come into the process only when the page is made; made, it shows the base
// folder's results. This test program itself links nothing of the page.
#include "basefixture.h"
#include "teacher/page.h"
#include "teacher/pagemodule.h"

#include <QApplication>
#include <QFileInfo>
#include <QTableView>
#include <QTest>
#include <QWidget>

namespace {
// Whether a shared object whose path holds `name` is mapped into this process.
bool mapped(const char *name)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name);
}
} // namespace

class TestResultsModule : public QObject
{
    Q_OBJECT
private slots:
    void loadedOnlyWhenThePageIsMade();
};

void TestResultsModule::loadedOnlyWhenThePageIsMade()
{
    const QFileInfo module(QStringLiteral(VELGO_RESULTS_MODULE));
    QVERIFY2(module.exists(), VELGO_RESULTS_MODULE);
    QVERIFY(!mapped("libQt6Charts"));

    PageModule results(QStringLiteral("results"), module.completeBaseName(), module.absolutePath());
    QVERIFY2(results.found(), qPrintable(results.error()));
    QStringList actions;
    for (const PageModule::Action &a : results.fileActions())
        actions.append(a.id + QLatin1Char(' ') + a.shortcut.toString(QKeySequence::PortableText));
    QCOMPARE(actions, (QStringList{QStringLiteral("csv Ctrl+E"), QStringLiteral("pdf Ctrl+Shift+P"), QStringLiteral("print Ctrl+P"),
                                   QStringLiteral("pupil "), QStringLiteral("allPupils ")}));
    QVERIFY(!results.loaded());
    QVERIFY(!mapped("velgo-teacher-results"));
    QVERIFY(!mapped("libQt6Charts"));

    // A module of another page is not taken for this one.
    PageModule other(QStringLiteral("reports"), module.completeBaseName(), module.absolutePath());
    QVERIFY(!other.found());
    QVERIFY(other.error().contains(QStringLiteral("не страница")));

    TeacherPageFactory *factory = results.factory();
    QVERIFY2(factory, qPrintable(results.error()));
    QVERIFY(mapped("libQt6Charts"));

    QTemporaryDir dir;
    fixture::writeCleanBase(dir.path());
    fixture::writeLines(QDir(dir.path()).filePath(QStringLiteral("rezultat.txt")),
                        {QStringLiteral("05.03.2004,9:07:03,Аня-20  баллов."), QStringLiteral("06.03.2004,9:07:03,Пётр-10  баллов.")});
    QWidget holder;
    TeacherPage *page = factory->createPage(&holder);
    QVERIFY(page && page->widget());
    QCOMPARE(page->widget()->parentWidget(), &holder);
    page->setBase(dir.path(), regional::RegionalSettings{});
    QTableView *table = nullptr;
    for (QTableView *view : page->widget()->findChildren<QTableView *>()) {
        if (view->accessibleName() == QStringLiteral("Результаты учеников"))
            table = view;
    }
    QVERIFY(table);
    QTRY_COMPARE(table->model()->rowCount(), 2);
}

QTEST_MAIN(TestResultsModule)
#include "tst_resultsmodule.moc"
