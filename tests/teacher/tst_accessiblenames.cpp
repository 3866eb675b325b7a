// The teacher's window as a screen reader meets it: each page walked through the accessibility
// interface, every control it can reach has a name, and no two controls of one kind on a page
// share one (a reader would say the same words for two different things).
#include "basefixture.h"
#include "fakes.h"
#include "teacher/mainwindow.h"

#include <QAccessible>
#include <QSettings>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>

namespace {

bool isControl(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::SpinBox:
    case QAccessible::EditableText:
    case QAccessible::List:
    case QAccessible::Table:
    case QAccessible::Tree:
    case QAccessible::Slider:
    case QAccessible::ProgressBar:
        return true;
    default:
        return false;
    }
}

// The visible controls under `iface`, as "role name" texts; a control's own parts (a list's
// rows, a combo box's field) are the control's business and are not walked into.
void collect(QAccessibleInterface *iface, QStringList &unnamed, QMultiHash<QString, QString> &named)
{
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface *child = iface->child(i);
        if (!child || child->state().invisible)
            continue;
        const QAccessible::Role role = child->role();
        if (isControl(role)) {
            const QString name = child->text(QAccessible::Name).trimmed();
            const QString what = QStringLiteral("%1 (role %2, object %3)")
                                     .arg(name, QString::number(int(role)), child->object() ? child->object()->objectName() : QString());
            if (name.isEmpty())
                unnamed.append(what);
            else
                named.insert(QString::number(int(role)) + QLatin1Char('/') + name, what);
            continue;
        }
        collect(child, unnamed, named);
    }
}

} // namespace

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
        QStringList unnamed;
        QMultiHash<QString, QString> named;
        collect(iface, unnamed, named);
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
