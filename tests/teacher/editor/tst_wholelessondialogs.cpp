// The dialogs of whole lessons as a screen reader and a school's small screen meet them: each
// dialog, filled as the teacher sees it, has a name for every control it can reach, no two
// controls of one kind share a name, and at the size it opens with on a 1024 x 768 screen every
// control lies inside it.
#include "accessiblewalk.h"
#include "basefixture.h"
#include "fakes.h"
#include "teacher/editor/archivedialog.h"
#include "teacher/editor/draftdialog.h"
#include "teacher/editor/draftsources.h"
#include "teacher/editor/voicedialog.h"
#include "teacher/lessons/checker.h"

#include <QSettings>
#include <QStandardPaths>
#include <QTest>

#include <functional>

namespace {
// What is left of a 1024 x 768 screen under the window manager's title bar.
const QSize smallScreen(1024, 748);
} // namespace

// Rows hold functions, not dialogs: a function is stored when the table is filled and run only by
// the test body, so at most one dialog exists at a time. The functions capture nothing and reach
// the base folder and the sound through the test object passed to them.
class TestWholeLessonDialogs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void namedAndInside_data();
    void namedAndInside();

public:
    using Make = std::function<QDialog *(TestWholeLessonDialogs &)>;
    // Lives as long as the test object, so the base folder made once serves each row. Rows write
    // their own files beside the base folder, not in it.
    QTemporaryDir m_dir;
    QString m_base;
    // A member and not a local of the row's function, because the dialog built with it is used
    // after that function has returned.
    RecordingSound m_sound;
};

void TestWholeLessonDialogs::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QSettings().clear();
    m_base = m_dir.filePath(QStringLiteral("база"));
    fixture::writeCleanBase(m_base);
}

void TestWholeLessonDialogs::namedAndInside_data()
{
    QTest::addColumn<Make>("make");
    QTest::newRow("archive's findings") << Make([](TestWholeLessonDialogs &t) -> QDialog * {
        check::LessonInfo report = check::checkLesson(t.m_base, QStringLiteral("Урок"));
        // Thirty findings follow whatever the checker itself reports, so the list is long whatever
        // state the lesson is in.
        for (int i = 0; i < 30; ++i)
            report.findings.append(check::Finding{QStringLiteral("Урок"), 0, i + 1, check::Severity::Warning,
                                                  QStringLiteral("Вопрос намного тише остальных вопросов занятия."),
                                                  QStringLiteral("Нажмите «Выровнять громкость»."), QString()});
        return new ArchiveDialog(t.m_base, QStringLiteral("очень длинное имя архива урока.zip"), QStringLiteral("Урок"), report);
    });
    // A list of sixteen columns (the most a list keeps), with long lines and refused ones.
    QTest::newRow("list preview") << Make([](TestWholeLessonDialogs &t) -> QDialog * {
        QByteArray list = "ответ;вопрос;картинка;звук;a;b;c;d;e;f;g;h;i;j;k;l\n";
        for (int n = 1; n <= 40; ++n)
            list += QStringLiteral("слово номер %1 очень длинное;Какое слово здесь написано длинным-длинным текстом?;нет%1.png;;1;2;3;4;5;6;7;8;9;10;11;12\n")
                        .arg(n)
                        .toUtf8();
        fixture::writeBytes(t.m_dir.filePath(QStringLiteral("список.csv")), list);
        auto *source = new ListSource;
        // The list is read before the dialog is built, so the dialog starts with a filled source;
        // the next row gives it a source that has read nothing.
        source->openFile(t.m_dir.filePath(QStringLiteral("список.csv")));
        return new DraftDialog(QStringLiteral("Занятие из списка"), t.m_base, source);
    });
    QTest::newRow("list preview, empty") << Make([](TestWholeLessonDialogs &t) -> QDialog * {
        return new DraftDialog(QStringLiteral("Занятие из списка"), t.m_base, new ListSource);
    });
    QTest::newRow("folder preview") << Make([](TestWholeLessonDialogs &t) -> QDialog * {
        const QString folder = QDir(t.m_base).filePath(QStringLiteral("Урок"));
        return new DraftDialog(QStringLiteral("Занятие из папки"), t.m_base, new FolderSource(folder));
    });
    QTest::newRow("vocabulary preview") << Make([](TestWholeLessonDialogs &t) -> QDialog * {
        fixture::writeBytes(t.m_dir.filePath(QStringLiteral("словарь.kvtml")),
                            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kvtml version=\"2.0\"><identifiers>"
                            "<identifier id=\"0\"><name>English</name><locale>en</locale></identifier>"
                            "<identifier id=\"1\"><name>Русский</name><locale>ru</locale></identifier></identifiers><entries>"
                            "<entry id=\"0\"><translation id=\"0\"><text>cat</text></translation><translation id=\"1\"><text>кошка</text></translation></entry>"
                            "</entries><lessons><container><name>Звери</name><entry id=\"0\"/></container></lessons></kvtml>\n");
        return new DraftDialog(QStringLiteral("Занятие из словаря KVTML"), t.m_base, new VocabularySource(t.m_dir.filePath(QStringLiteral("словарь.kvtml"))));
    });
    QTest::newRow("voice and pace") << Make([](TestWholeLessonDialogs &t) -> QDialog * {
        return new VoiceDialog(t.m_sound, edit::SpeechVoice());
    });
}

void TestWholeLessonDialogs::namedAndInside()
{
    QFETCH(Make, make);
    // The unique pointer destroys the dialog also when a failed check returns early.
    std::unique_ptr<QDialog> dialog(make(*this));
    // boundedTo takes the smaller of each side: 1200 x 600 becomes 1024 x 600. A dialog whose
    // minimum size is larger will not shrink that far, which the check after showing it finds.
    dialog->resize(dialog->size().boundedTo(smallScreen));
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    QVERIFY2(dialog->width() <= smallScreen.width() && dialog->height() <= smallScreen.height(),
             qPrintable(QStringLiteral("%1 × %2").arg(dialog->width()).arg(dialog->height())));
    // The actual size alone does not tell whether the layout has the room it needs, so the size it
    // asks for at least must fit the screen too.
    QVERIFY(dialog->minimumSizeHint().width() <= smallScreen.width());
    QVERIFY(dialog->minimumSizeHint().height() <= smallScreen.height());

    QList<walk::Control> found;
    walk::controls(QAccessible::queryAccessibleInterface(dialog.get()), found);
    // With nothing found the loop below would pass without checking anything.
    QVERIFY(found.size() >= 2);
    const QRect inside(dialog->mapToGlobal(QPoint(0, 0)), dialog->size());
    QHash<QString, QString> named;
    for (const walk::Control &c : std::as_const(found)) {
        QVERIFY2(!c.name.isEmpty(), qPrintable(QStringLiteral("no name: ") + walk::describe(c)));
        // Role and name make the key together, so a label and a button may share a name while two
        // buttons may not.
        const QString key = QString::number(int(c.role)) + u'/' + c.name;
        QVERIFY2(!named.contains(key), qPrintable(QStringLiteral("one name twice: ") + named.value(key) + QStringLiteral("; ") + walk::describe(c)));
        named.insert(key, walk::describe(c));
        // An empty rectangle is let pass, having no area to compare. Touching the dialog's edge
        // counts as inside.
        QVERIFY2(c.rect.isEmpty() || inside.contains(c.rect), qPrintable(QStringLiteral("outside the dialog: ") + walk::describe(c)));
    }
}

QTEST_MAIN(TestWholeLessonDialogs)
#include "tst_wholelessondialogs.moc"
