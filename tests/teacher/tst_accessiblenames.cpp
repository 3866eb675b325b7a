// The teacher's window as a screen reader meets it: each page walked through the accessibility
// interface, every control it can reach has a name, and no two controls of one kind on a page
// share one (a reader would say the same words for two different things).
#include "accessiblewalk.h"
#include "basefixture.h"
#include "fakes.h"
#include "teacher/mainwindow.h"

#include <QAccessible>
#include <QSettings>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>

class TestAccessibleNames : public QObject
{
    Q_OBJECT
private slots:
    void everyControlNamedOncePerPage();
};

void TestAccessibleNames::everyControlNamedOncePerPage()
{
    QStandardPaths::setTestModeEnabled(true);
    QSettings().clear();
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("база"));
    fixture::writeCleanBase(base);
    RecordingSound sound;
    TeacherWindow window(sound, [] { return false; });
    QVERIFY(window.openBase(base));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(!window.checking());

    QTabWidget *pages = window.pages();
    for (int page = 0; page < pages->count(); ++page) {
        pages->setCurrentIndex(page);
        QCoreApplication::processEvents();
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(pages->widget(page));
        QVERIFY(iface);
        QList<walk::Control> controls;
        walk::controls(iface, controls);
        QStringList unnamed;
        QMultiHash<QString, QString> named;
        for (const walk::Control &c : std::as_const(controls)) {
            if (c.name.isEmpty())
                unnamed.append(walk::describe(c));
            else
                named.insert(QString::number(int(c.role)) + QLatin1Char('/') + c.name, walk::describe(c));
        }
        const QString where = pages->tabText(page);
        qInfo("%s: %d named controls", qPrintable(where), int(named.size()));
        QVERIFY2(unnamed.isEmpty(), qPrintable(where + QStringLiteral(": no name: ") + unnamed.join(QStringLiteral("; "))));
        QVERIFY2(named.size() > 3, qPrintable(where));
        for (const QString &key : named.uniqueKeys()) {
            const QStringList same = named.values(key);
            QVERIFY2(same.size() == 1, qPrintable(where + QStringLiteral(": one name twice: ") + same.join(QStringLiteral("; "))));
        }
    }
}

QTEST_MAIN(TestAccessibleNames)
#include "tst_accessiblenames.moc"
