// Whole lessons at once on the editor page, offscreen, as a teacher does it, every dialog
// answered by ScriptedDialogs (the page's own dialogs worked through their controls): each way
// in (a list file, pasted text, a folder, a vocabulary file, an archive; from the menu and
// dropped on the lesson list) gives the lesson's files as the quiz reads them, and is one step:
// undone, the base folder is as before (a listing with a checksum of every file), redone, as
// after, byte for byte, twice over. Cancelled at the preview or while the work runs, refused
// (a hostile archive, a name taken), nothing is left. The export writes the archive where the
// teacher says; the voice chosen is the base folder's.
#include "teacher/editor/editorview.h"

#include "basefixture.h"
#include "baselisting.h"
#include "fakes.h"
#include "handzip.h"
#include "lessonbase/lesson.h"
#include "lessonbase/lessonplay.h"
#include "platform/ioerror.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/owndialog.h"
#include "sound/wavdecoder.h"
#include "teacher/editor/archivedialog.h"
#include "teacher/editor/draftdialog.h"
#include "teacher/editor/draftsources.h"
#include "teacher/editor/history.h"
#include "teacher/editor/import/draftmodel.h"
#include "teacher/editor/lessonarchive.h"
#include "teacher/editor/lessonnamerow.h"
#include "teacher/editor/loudness/loudness.h"
#include "teacher/editor/speechvoice.h"
#include "teacher/editor/voicedialog.h"
#include "teacher/editor/wholelessons.h"
#include "tones.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <functional>

using dialogs::DialogScript;
using dialogs::Kind;

namespace {

// Puts a function among the scripted answers, beside paths and plain yes or no. The parameter type
// first turns a lambda into a DialogScript, so the variant holds that type and not the lambda's
// own. The function's result decides as true or false would: false cancels the dialog.
QVariant script(DialogScript s)
{
    return QVariant::fromValue(std::move(s));
}

// The answers (texts, Windows-1251 CR LF) of the lesson folder's tasks, in order.
QStringList answersOf(const QString &lessonDir)
{
    QStringList out;
    for (int n = 1; n <= lesson::countTasks(lessonDir); ++n) {
        const QByteArray bytes = fixture::readAll(QDir(lessonDir).filePath(QStringLiteral("%1.txt").arg(n)));
        // Each line feed must belong to a CR LF pair: "a\nb\r\n" has two line feeds and one pair
        // and is refused. The reason comes back as the only entry, which cannot equal the expected
        // answers, so the caller's comparison fails.
        if (!bytes.endsWith("\r\n") || bytes.count('\n') != bytes.count("\r\n"))
            return {QStringLiteral("%1.txt is not CR LF").arg(n)};
        // The answer is the last line whatever stands before it: "owl", "сова" gives "сова".
        out.append(textfile::splitLines(bytes).last());
    }
    return out;
}

} // namespace

// Each test gets a new folder, history and page from init, so none relies on another having run.
// The two table-driven tests keep the teacher's actions in the row and the checks in the body. An
// Edit makes its own ScriptedDialogs; a Scripted gets the body's, because the body reads the error
// boxes after the action is over.
class TestWholeLessons : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void lessonAddedAsOneStep_data();
    void lessonAddedAsOneStep();
    void nothingLeft_data();
    void nothingLeft();
    void nameTakenProposesTheFreeOne();
    void undoRefusedWhileAQuizShowsIt();
    void exportWritesTheArchive();
    void voiceOfTheBase();

public:
    using Edit = std::function<void(TestWholeLessons &)>;
    using Scripted = std::function<void(TestWholeLessons &, dialogs::ScriptedDialogs &)>;
    // A path in the current test's folder; m_tmp must already be made, so it is of use only from
    // init on.
    QString file(const QString &name) const { return m_tmp->filePath(name); }
    // The page's menu action of that id, triggered with the dialogs answered as given.
    void trigger(const char *id);
    // A local file or folder dropped on the lesson list.
    void drop(const QString &path);
    WholeLessons *whole() const { return m_view->wholeLessons(); }

    QTemporaryDir m_home;
    // Replaced before each test; giving it a new folder deletes the previous one with its
    // contents. The home folder above stays for the whole run.
    std::unique_ptr<QTemporaryDir> m_tmp;
    QString m_base;
    QString m_other;
    QString m_zip;
    RecordingSound m_sound;
    std::unique_ptr<edit::History> m_history;
    // Declared after the history it is given a bare pointer to, so that it is destroyed first.
    std::unique_ptr<EditorView> m_view;
};

void TestWholeLessons::initTestCase()
{
    // A home of the test's own, with the documents folder the dialogs start in.
    qputenv("HOME", m_home.path().toUtf8());
    QStandardPaths::setTestModeEnabled(true);
    // A check that fails in initTestCase keeps the tests from running at all, so none starts
    // without this folder.
    QVERIFY(QDir().mkpath(QDir(m_home.path()).filePath(QStringLiteral("Documents"))));
}

void TestWholeLessons::init()
{
    // Some tests expect the default voice for a base folder or the documents folder as a dialog's
    // start, so nothing kept by the test before may remain.
    QSettings().clear();
    m_tmp = std::make_unique<QTemporaryDir>();
    // Set again for each test, since the folder it names is new each time, and before the history
    // and the page are made.
    qputenv("XDG_DATA_HOME", file(QStringLiteral("data")).toUtf8());
    QDir().mkpath(file(QStringLiteral("data")));
    m_base = file(QStringLiteral("база"));
    fixture::writeCleanBase(m_base);
    // Four tasks of three files each (text, picture, sound) are the twelve files the export test
    // counts. This lesson is second in the menu, so selectLesson(1) chooses it.
    fixture::writeLesson(m_base, QStringLiteral("Звери"), 4);
    fixture::writeLines(lesson::menuPath(m_base), {QStringLiteral("Урок"), QStringLiteral("Звери")});
    // Another school's lesson, packed as this program packs it.
    m_other = file(QStringLiteral("другая"));
    fixture::writeLesson(m_other, QStringLiteral("Птицы"), 12);
    fixture::writeLines(lesson::menuPath(m_other), {QStringLiteral("Птицы")});
    m_zip = file(QStringLiteral("Птицы.zip"));
    // The archive lies beside the base folder, so it does not appear in the listings of the base
    // that the tests compare.
    fixture::writeBytes(m_zip, edit::exportLesson(m_other, QStringLiteral("Птицы")));
    // The teacher's own words: a list beside its pictures and sounds, a folder of pictures and
    // sounds, a vocabulary file of two lessons.
    const QString words = file(QStringLiteral("слова"));
    QImage picture(900, 600, QImage::Format_RGB32);
    picture.fill(Qt::darkYellow);
    QDir().mkpath(words);
    QVERIFY(picture.save(QDir(words).filePath(QStringLiteral("кошка.png"))));
    QVERIFY(tones::writeFile(QDir(words).filePath(QStringLiteral("лай.wav")), tones::monoWav(tones::toneSamples(300, 700, 0.05))));
    fixture::writeBytes(QDir(words).filePath(QStringLiteral("животные.csv")),
                        QStringLiteral("ответ;вопрос;картинка;звук\n"
                                       "кошка;Кто говорит мяу?;кошка.png;\n"
                                       "собака;;;лай.wav\n"
                                       "корова;Кто даёт молоко?;;\n"
                                       "кот😀;Кто улыбается?;;\n"
                                       "мышь;Кто боится кошки?;нет.png;\n")
                            .toUtf8());
    const QString folder = file(QStringLiteral("Домашние"));
    QDir().mkpath(folder);
    QVERIFY(picture.save(QDir(folder).filePath(QStringLiteral("кошка.png"))));
    QVERIFY(picture.save(QDir(folder).filePath(QStringLiteral("собака.jpg"))));
    // It shares its base name with кошка.png, so the two belong to one task: three media files
    // make two tasks. The note written next is neither picture nor sound and must be named among
    // what was found.
    QVERIFY(tones::writeFile(QDir(folder).filePath(QStringLiteral("кошка.wav")), tones::monoWav(tones::toneSamples(500, 600, 0.3))));
    fixture::writeBytes(QDir(folder).filePath(QStringLiteral("заметки.txt")), "не картинка\n");
    const QString vocabulary = file(QStringLiteral("словарь"));
    QDir().mkpath(vocabulary);
    QVERIFY(tones::writeFile(QDir(vocabulary).filePath(QStringLiteral("owl.wav")), tones::monoWav(tones::toneSamples(700, 800, 0.2))));
    // The markers are filled by number, not by place, so %4 may stand before %3. The three texts
    // go in with one call, so a text holding a percent sign would not be filled in again. An entry
    // without a sound leaves %4 empty.
    const auto entry = [](int id, const char *en, const char *ru, const char *extra = "") {
        return QStringLiteral("<entry id=\"%1\"><translation id=\"0\"><text>%2</text>%4</translation>"
                              "<translation id=\"1\"><text>%3</text></translation></entry>\n")
            .arg(id)
            .arg(QString::fromUtf8(en), QString::fromUtf8(ru), QString::fromUtf8(extra));
    };
    // Entries 0 and 1 belong to the first lesson, 2 and 3 to the second. Only "owl" names a sound,
    // by a path relative to this file, which is why owl.wav was put in the same folder.
    fixture::writeBytes(QDir(vocabulary).filePath(QStringLiteral("звери.kvtml")),
                        (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kvtml version=\"2.0\">\n"
                                        "<information><title>Звери и птицы</title></information>\n<identifiers>"
                                        "<identifier id=\"0\"><name>English</name><locale>en</locale></identifier>"
                                        "<identifier id=\"1\"><name>Русский</name><locale>ru</locale></identifier></identifiers>\n<entries>\n")
                         + entry(0, "cat", "кошка") + entry(1, "dog", "собака") + entry(2, "owl", "сова", "<sound>owl.wav</sound>")
                         + entry(3, "duck", "утка")
                         + QStringLiteral("</entries>\n<lessons><container><name>Домашние</name><entry id=\"0\"/><entry id=\"1\"/></container>"
                                          "<container><name>Птицы</name><entry id=\"2\"/><entry id=\"3\"/></container></lessons>\n</kvtml>\n"))
                            .toUtf8());

    // The history's folder is outside the base folder, so what it keeps for undo cannot show up in
    // a listing of the base.
    m_history = std::make_unique<edit::History>(nullptr, file(QStringLiteral("cache")));
    m_view = std::make_unique<EditorView>(m_sound, m_history.get());
    m_view->openBase(m_base);
    m_view->resize(1200, 700);
    m_view->show();
}

void TestWholeLessons::cleanup()
{
    // The page goes before the history it points to, and both before init replaces the folder they
    // work in.
    m_view.reset();
    m_history.reset();
}

void TestWholeLessons::trigger(const char *id)
{
    // Actions are found by object name: "importLesson" looks for "importLessonItem". A failed
    // check leaves only this helper and the caller runs on, so callers that need the result must
    // ask whether the test has failed.
    auto *action = m_view->findChild<QAction *>(QLatin1String(id) + QStringLiteral("Item"));
    QVERIFY2(action, id);
    // Tests read the outcome straight after this call, so the action has to be finished, its
    // dialogs included, when it returns.
    action->trigger();
}

void TestWholeLessons::drop(const QString &path)
{
    auto *list = m_view->findChild<QListWidget *>(QStringLiteral("lessonList"));
    // The events keep only a pointer to this object. It lives until the function returns, which is
    // after the events processed at the end.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Drag events of a scrolling list arrive at its viewport, not at the list widget. The enter
    // event must be accepted first: in a real drag a target that refuses it gets no drop.
    QApplication::sendEvent(list->viewport(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent dropped(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &dropped);
    QVERIFY(dropped.isAccepted());
    // The drop is taken once the drag's own events are over.
    QCoreApplication::processEvents();
}

void TestWholeLessons::lessonAddedAsOneStep_data()
{
    // A lambda has a type of its own and QTest takes only values of the column's exact type, so
    // each row wraps its function in Edit.
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QString>("named"); // what undo names
    QTest::addColumn<bool>("levelled"); // every sound at the one loudness (the archive's are as packed)
    QStringList birds;
    // Twelve tasks go past nine, so an order by file name (1, 10, 11, 12, 2) would show up as a
    // wrong list of answers.
    for (int n = 1; n <= 12; ++n)
        birds.append(QStringLiteral("слово%1").arg(n));

    // The findings dialog shows what the checker finds in the lesson as unpacked (twelve tasks of
    // the fixture's tiny sounds and pictures), under the name the archive gave it.
    const DialogScript seeFindings = [](QDialog &d) {
        // The cast is not checked, so this script may answer only the archive dialog; its place in
        // the row's list of answers sees to that.
        auto &dialog = static_cast<ArchiveDialog &>(d);
        return dialog.lessonName() == QStringLiteral("Птицы") && dialog.nameRow()->acceptable()
            && d.findChild<QListWidget *>(QStringLiteral("archiveFindings"))->count() >= 1;
    };
    QTest::newRow("archive from the menu")
        << Edit([seeFindings](TestWholeLessons &t) {
               dialogs::ScriptedDialogs scripted;
               // Answers are used in the order the dialogs open: the path for the file dialog,
               // then the script for the findings.
               scripted.answer(t.m_zip).answer(script(seeFindings));
               t.trigger("importLesson");
               // An answer left over would mean that a dialog the row counts on never opened.
               QCOMPARE(scripted.answersLeft(), 0);
               QCOMPARE(scripted.texts(Kind::Error), QStringList());
               QCOMPARE(scripted.asked().first().start, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
           })
        << QStringLiteral("Птицы") << birds << QStringLiteral("импорт занятия «Птицы»") << false;
    QTest::newRow("archive dropped on the lesson list")
        << Edit([](TestWholeLessons &t) {
               dialogs::ScriptedDialogs scripted;
               // The drop already says which file it is, so no file dialog opens and the one
               // answer goes to the findings.
               scripted.answer(true);
               t.drop(t.m_zip);
               QCOMPARE(scripted.answersLeft(), 0);
               QCOMPARE(scripted.texts(Kind::Error), QStringList());
           })
        << QStringLiteral("Птицы") << birds << QStringLiteral("импорт занятия «Птицы»") << false;
    // A list with a header line: the answer, the question to speak, a picture, a sound of its
    // own; a line with a letter the lesson files cannot hold and one naming a missing picture are
    // refused with their line, the rest make the lesson.
    const auto seeList = [](QDialog &d) {
        auto &dialog = static_cast<DraftDialog &>(d);
        auto *source = static_cast<ListSource *>(dialog.source());
        // The click returns only when the file dialog inside it has been answered, so the lines
        // below see the list already read.
        d.findChild<QPushButton *>(QStringLiteral("openList"))->click(); // the file dialog takes the path
        const QStringList refused = dialog.refusedLines();
        // If one of these does not hold, the script returns false and the dialog is cancelled. The
        // failure then shows in the test body, where the history has no step. Column names count
        // from 1, so listColumn3 is the picture column.
        return source->list().separator == u';' && source->list().encoding == edit::ListEncoding::Utf8
            && d.findChild<QCheckBox *>(QStringLiteral("listHeader"))->isChecked()
            && d.findChild<QComboBox *>(QStringLiteral("listSeparator"))->currentText() == edit::separatorName(u';')
            && d.findChild<QComboBox *>(QStringLiteral("listColumn3"))->currentData().toInt() == int(edit::ColumnRole::Picture)
            && refused.size() == 2 && refused.at(0).startsWith(QStringLiteral("строка 5: В ответе знак «😀»"))
            && refused.at(1).startsWith(QStringLiteral("строка 6: Картинка: файла")) && dialog.lessonName() == QStringLiteral("животные")
            && dialog.model()->importableCount() == 3;
    };
    QTest::newRow("list file from the menu")
        << Edit([seeList](TestWholeLessons &t) {
               dialogs::ScriptedDialogs scripted;
               // The preview opens first and takes the script; the file dialog opens from inside
               // that script and takes the path. The answers therefore stand the other way round
               // than in the archive row.
               scripted.answer(script(seeList)).answer(t.file(QStringLiteral("слова/животные.csv")));
               t.trigger("lessonFromList");
               QCOMPARE(scripted.answersLeft(), 0);
               QCOMPARE(scripted.texts(Kind::Error), QStringList());
           })
        << QStringLiteral("животные") << QStringList{QStringLiteral("кошка"), QStringLiteral("собака"), QStringLiteral("корова")}
        << QStringLiteral("создание занятия «животные» из списка") << true;
    QTest::newRow("list file dropped")
        << Edit([](TestWholeLessons &t) {
               dialogs::ScriptedDialogs scripted;
               scripted.answer(true);
               t.drop(t.file(QStringLiteral("слова/животные.csv")));
               QCOMPARE(scripted.answersLeft(), 0);
               QCOMPARE(scripted.texts(Kind::Error), QStringList());
           })
        << QStringLiteral("животные") << QStringList{QStringLiteral("кошка"), QStringLiteral("собака"), QStringLiteral("корова")}
        << QStringLiteral("создание занятия «животные» из списка") << true;
    // Pasted from a spreadsheet (tabs), the columns the other way round: the teacher says which
    // is the answer, and names the lesson.
    QTest::newRow("list pasted, columns changed")
        << Edit([](TestWholeLessons &t) {
               dialogs::ScriptedDialogs scripted;
               scripted.answer(script([](QDialog &d) {
                   auto &dialog = static_cast<DraftDialog &>(d);
                   // Two lines with no header, the question before the tab and the answer after
                   // it, so both lines are tasks.
                   d.findChild<QPlainTextEdit *>(QStringLiteral("pastedList"))->setPlainText(
                       QStringLiteral("Кто воет на луну?\tволк\nКто хитрый?\tлиса\n"));
                   auto *second = d.findChild<QComboBox *>(QStringLiteral("listColumn2"));
                   const int answer = second->findData(int(edit::ColumnRole::Answer));
                   second->setCurrentIndex(answer);
                   // Qt sends activated only for a choice made by the user, not for
                   // setCurrentIndex. The signal is sent by hand, after the index is set, so that
                   // the dialog sees a teacher's choice.
                   emit second->activated(answer);
                   auto *first = d.findChild<QComboBox *>(QStringLiteral("listColumn1"));
                   // Only one column can be the answer: once the second has that role, the first
                   // must have dropped to Ignored. Only then is it given the spoken text.
                   if (first->currentData().toInt() != int(edit::ColumnRole::Ignored))
                       return false;
                   const int spoken = first->findData(int(edit::ColumnRole::Spoken));
                   first->setCurrentIndex(spoken);
                   emit first->activated(spoken);
                   dialog.nameRow()->field()->setText(QStringLiteral("Лес"));
                   return dialog.model()->importableCount() == 2;
               }));
               t.trigger("lessonFromList");
               QCOMPARE(scripted.texts(Kind::Error), QStringList());
               // The columns came as question and answer and were given their roles by hand; the
               // spoken line must stand first in the file and the answer last, since the quiz's
               // answer is read from there.
               QCOMPARE(fixture::readAll(QDir(t.m_base).filePath(QStringLiteral("Лес/1.txt"))),
                        textfile::encodeLine(QStringLiteral("Кто воет на луну?")) + textfile::encodeLine(QStringLiteral("волк")));
           })
        << QStringLiteral("Лес") << QStringList{QStringLiteral("волк"), QStringLiteral("лиса")}
        << QStringLiteral("создание занятия «Лес» из списка") << true;
    QTest::newRow("folder from the menu")
        << Edit([](TestWholeLessons &t) {
               dialogs::ScriptedDialogs scripted;
               // The folder dialog comes first here and the preview after it, unlike the list,
               // where the preview opens the file dialog.
               scripted.answer(t.file(QStringLiteral("Домашние"))).answer(script([](QDialog &d) {
                   return static_cast<DraftDialog &>(d).model()->importableCount() == 2
                       && d.findChild<QLabel *>(QStringLiteral("folderFound"))->text().contains(QStringLiteral("заметки.txt"));
               }));
               t.trigger("lessonFromFolder");
               QCOMPARE(scripted.answersLeft(), 0);
               QCOMPARE(scripted.texts(Kind::Error), QStringList());
           })
        << QStringLiteral("Домашние") << QStringList{QStringLiteral("кошка"), QStringLiteral("собака")}
        << QStringLiteral("создание занятия «Домашние» из папки") << true;
    QTest::newRow("folder dropped")
        << Edit([](TestWholeLessons &t) {
               dialogs::ScriptedDialogs scripted;
               scripted.answer(true);
               t.drop(t.file(QStringLiteral("Домашние")));
               QCOMPARE(scripted.texts(Kind::Error), QStringList());
           })
        << QStringLiteral("Домашние") << QStringList{QStringLiteral("кошка"), QStringLiteral("собака")}
        << QStringLiteral("создание занятия «Домашние» из папки") << true;
    // A vocabulary of two lessons: the second chosen, Russian in the grid, English spoken (the
    // file's own sound where it has one).
    QTest::newRow("vocabulary from the menu")
        << Edit([](TestWholeLessons &t) {
               dialogs::ScriptedDialogs scripted;
               scripted.answer(t.file(QStringLiteral("словарь/звери.kvtml"))).answer(script([](QDialog &d) {
                   auto &dialog = static_cast<DraftDialog &>(d);
                   auto *source = static_cast<VocabularySource *>(dialog.source());
                   // The preview starts with the file's first lesson. Checking its name before
                   // choosing shows that the later name comes from the choice.
                   if (dialog.lessonName() != QStringLiteral("Домашние"))
                       return false;
                   // Lessons count from 0, so 1 is "Птицы". The two texts are identifier ids from
                   // the file: "1", Russian, becomes the answer and "0", English, is spoken.
                   source->choose(1, QStringLiteral("1"), QStringLiteral("0"));
                   return dialog.lessonName() == QStringLiteral("Птицы") && dialog.model()->importableCount() == 2;
               }));
               t.trigger("lessonFromVocabulary");
               QCOMPARE(scripted.texts(Kind::Error), QStringList());
               QCOMPARE(fixture::readAll(QDir(t.m_base).filePath(QStringLiteral("Птицы/1.txt"))),
                        textfile::encodeLine(QStringLiteral("owl")) + textfile::encodeLine(QStringLiteral("сова")));
           })
        << QStringLiteral("Птицы") << QStringList{QStringLiteral("сова"), QStringLiteral("утка")}
        << QStringLiteral("создание занятия «Птицы» из словаря") << true;
    QTest::newRow("vocabulary dropped")
        << Edit([](TestWholeLessons &t) {
               dialogs::ScriptedDialogs scripted;
               // Accepted without a change, so the row also fixes what the preview chooses by
               // itself: the first lesson, with the Russian words as answers.
               scripted.answer(true);
               t.drop(t.file(QStringLiteral("словарь/звери.kvtml")));
               QCOMPARE(scripted.texts(Kind::Error), QStringList());
           })
        << QStringLiteral("Домашние") << QStringList{QStringLiteral("кошка"), QStringLiteral("собака")}
        << QStringLiteral("создание занятия «Домашние» из словаря") << true;
}

void TestWholeLessons::lessonAddedAsOneStep()
{
    QFETCH(Edit, edit);
    QFETCH(QString, name);
    QFETCH(QStringList, answers);
    QFETCH(QString, named);
    QFETCH(bool, levelled);
    const QStringList before = fixture::listing(m_base);
    edit(*this);
    // A check that fails inside the row's function returns from that function only, so the body
    // has to ask before it goes on with a half-made lesson.
    if (QTest::currentTestFailed())
        return;
    const QStringList after = fixture::listing(m_base);
    // However many files were written and whatever the menu gained, the history must hold a single
    // step.
    QCOMPARE(m_history->count(), 1);
    QCOMPARE(m_history->undoText(), named);
    QCOMPARE(lesson::readMenu(m_base), (QStringList{QStringLiteral("Урок"), QStringLiteral("Звери"), name}));
    const QString lessonDir = QDir(m_base).filePath(name);
    QCOMPARE(answersOf(lessonDir), answers);
    for (int n = 1; n <= answers.size(); ++n) {
        const QString wav = QDir(lessonDir).filePath(QStringLiteral("%1.wav").arg(n));
        // Each task must have a sound with samples in it, also where the teacher's source gave
        // none, such as "корова" in the list.
        const std::optional<wav::Sound> sound = wav::decode(wav);
        QVERIFY2(sound && !sound->samples.isEmpty(), qPrintable(wav));
        if (levelled) {
            const double lufs = edit::measureLoudness(edit::monoSound(*sound)).integrated;
            // The difference is taken without its sign, so a sound one LUFS too loud fails just as
            // one too quiet does.
            QVERIFY2(std::abs(lufs - edit::targetLoudness) < 1.0, qPrintable(QStringLiteral("%1: %2 LUFS").arg(wav).arg(lufs)));
        }
        const QByteArray bmp = fixture::readAll(QDir(lessonDir).filePath(QStringLiteral("%1.bmp").arg(n)));
        // A task may have no picture, and then there is nothing to check. In a BMP file the bits
        // per pixel stand at byte 28, after the 14 bytes of the file header and 14 of the
        // information header; 24 means full colour without a palette.
        if (!bmp.isEmpty())
            QCOMPARE(quint8(bmp.at(28)), quint8(24));
    }
    // Only the lesson and its line are new: no hidden folder of the work stays.
    QStringList added = after;
    // Takes out one equal line for each line there was before. A file whose contents changed has
    // another checksum and so stays in the list as new, which is why menu.txt is allowed below.
    for (const QString &line : before)
        added.removeOne(line);
    for (const QString &line : std::as_const(added))
        QVERIFY2(line.startsWith(name) || line.startsWith(QStringLiteral("menu.txt")), qPrintable(line));
    // The page shows the new lesson, chosen.
    auto *list = m_view->findChild<QListWidget *>(QStringLiteral("lessonList"));
    QCOMPARE(list->currentItem()->text(), name);
    QCOMPARE(m_view->lessonFolder(), lessonDir);

    // The first undo takes back what the edit made, the second what the redo made. The second
    // round therefore shows that a redone step can itself be undone to the same bytes.
    for (int round = 0; round < 2; ++round) {
        m_history->undoStep();
        QCOMPARE(fixture::listing(m_base), before);
        m_history->redoStep();
        QCOMPARE(fixture::listing(m_base), after);
    }
}

void TestWholeLessons::nothingLeft_data()
{
    QTest::addColumn<Scripted>("edit");
    QTest::addColumn<QString>("error"); // in the error box's message; empty: no error box

    QTest::newRow("archive: Отмена in the findings")
        << Scripted([](TestWholeLessons &t, dialogs::ScriptedDialogs &scripted) {
               scripted.answer(t.m_zip).answer(false);
               t.trigger("importLesson");
               // One question asked means the findings did open and were refused there, and the
               // import did not stop earlier.
               QCOMPARE(scripted.texts(Kind::Question).size(), 1);
           })
        << QString();
    QTest::newRow("archive: Отмена while unpacking")
        << Scripted([](TestWholeLessons &t, dialogs::ScriptedDialogs &scripted) {
               scripted.answer(t.m_zip);
               QTimer press;
               // A timer of zero fires on each pass of the event loop, so the cancel comes as soon
               // as the progress dialog can be found, and does nothing until then. The timer is a
               // local, so it stops when the row's function ends.
               QObject::connect(&press, &QTimer::timeout, [&] {
                   if (auto *progress = t.m_view->findChild<QProgressDialog *>(QStringLiteral("wholeLessonProgress")))
                       progress->cancel();
               });
               press.start(0);
               t.trigger("importLesson");
               // Never as far as the findings.
               QCOMPARE(scripted.texts(Kind::Question), QStringList());
           })
        << QString();
    // No answer is scripted, which stands for a file dialog closed without a choice.
    QTest::newRow("archive: the file dialog cancelled")
        << Scripted([](TestWholeLessons &t, dialogs::ScriptedDialogs &) { t.trigger("importLesson"); }) << QString();
    QTest::newRow("hostile archive refused")
        << Scripted([](TestWholeLessons &t, dialogs::ScriptedDialogs &scripted) {
               // The first entry is a proper task and the second climbs out of its folder, so the
               // whole archive has to be refused and not just one entry. From a lesson folder in
               // the base, two steps up is the test's own folder; the listing of the base would
               // not show a file there, so it is looked for by name.
               fixture::writeBytes(t.file(QStringLiteral("злой.zip")), handzip::zip({handzip::firstTask(), handzip::file("../../x.txt")}));
               scripted.answer(t.file(QStringLiteral("злой.zip")));
               t.trigger("importLesson");
               QCOMPARE(scripted.texts(Kind::Question), QStringList());
               QVERIFY(!QFileInfo::exists(t.file(QStringLiteral("x.txt"))));
           })
        << QStringLiteral("«злой.zip»");
    QTest::newRow("list: Отмена in the preview")
        << Scripted([](TestWholeLessons &t, dialogs::ScriptedDialogs &scripted) {
               scripted.answer(false);
               t.drop(t.file(QStringLiteral("слова/животные.csv")));
               QCOMPARE(scripted.texts(Kind::Question).size(), 1);
           })
        << QString();
    QTest::newRow("list: Отмена while the lesson is made")
        << Scripted([](TestWholeLessons &t, dialogs::ScriptedDialogs &scripted) {
               // The preview is accepted here, so the cancel meets the making of the lesson and
               // not the choice of its lines. The single question counted below is that preview.
               scripted.answer(true);
               QTimer press;
               QObject::connect(&press, &QTimer::timeout, [&] {
                   if (auto *progress = t.m_view->findChild<QProgressDialog *>(QStringLiteral("wholeLessonProgress")))
                       progress->cancel();
               });
               press.start(0);
               t.drop(t.file(QStringLiteral("слова/животные.csv")));
               QCOMPARE(scripted.texts(Kind::Question).size(), 1);
           })
        << QString();
    QTest::newRow("list: no line can be a task")
        << Scripted([](TestWholeLessons &t, dialogs::ScriptedDialogs &scripted) {
               fixture::writeBytes(t.file(QStringLiteral("слова/плохой.txt")), "😀\n🙂\n");
               // The script must return false to close the dialog, so what it saw leaves through
               // this variable. QVERIFY cannot stand inside it, because the macro returns no value
               // and the script has to return a bool.
               bool refused = false;
               scripted.answer(script([&](QDialog &d) {
                   refused = !d.findChild<QPushButton *>(QStringLiteral("createFromDrafts"))->isEnabled();
                   return false;
               }));
               t.drop(t.file(QStringLiteral("слова/плохой.txt")));
               QVERIFY(refused);
           })
        << QString();
    QTest::newRow("vocabulary refused")
        << Scripted([](TestWholeLessons &t, dialogs::ScriptedDialogs &) {
               // A document that declares an entity is refused before any preview, so no answer is
               // scripted, and the error must name the file.
               fixture::writeBytes(t.file(QStringLiteral("словарь/злой.kvtml")),
                                   "<?xml version=\"1.0\"?><!DOCTYPE kvtml [<!ENTITY a \"aaaaaaaaaa\">]><kvtml version=\"2.0\">&a;</kvtml>");
               t.drop(t.file(QStringLiteral("словарь/злой.kvtml")));
           })
        << QStringLiteral("злой.kvtml");
}

void TestWholeLessons::nothingLeft()
{
    QFETCH(Scripted, edit);
    QFETCH(QString, error);
    const QStringList before = fixture::listing(m_base);
    dialogs::ScriptedDialogs scripted;
    edit(*this, scripted);
    if (QTest::currentTestFailed())
        return;
    // Read after the action, from the same object that answered its dialogs. An empty expected
    // text means no error box at all; otherwise there must be exactly one, so a second box for the
    // same refusal fails the row.
    const QStringList errors = scripted.texts(Kind::Error);
    if (error.isEmpty()) {
        QCOMPARE(errors, QStringList());
    } else {
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().contains(error), qPrintable(errors.first()));
    }
    QCOMPARE(fixture::listing(m_base), before);
    // An equal listing is not enough: a step left in the history would offer the teacher an undo
    // of nothing.
    QCOMPARE(m_history->count(), 0);
    QCOMPARE(lesson::readMenu(m_base).size(), 2);
}

// An archive of a lesson the base folder has already: the dialog proposes the free name and says
// why; a name typed that is taken keeps "Добавить" off; the lesson goes in under the free one.
void TestWholeLessons::nameTakenProposesTheFreeOne()
{
    // Two tasks here against twelve in the archive, so the counts at the end tell which lesson
    // lies under which name.
    fixture::writeLesson(m_base, QStringLiteral("Птицы"), 2);
    fixture::writeLines(lesson::menuPath(m_base), {QStringLiteral("Урок"), QStringLiteral("Звери"), QStringLiteral("Птицы")});
    QString proposed, why;
    bool refusedTaken = false;
    dialogs::ScriptedDialogs scripted;
    scripted.answer(m_zip).answer(script([&](QDialog &d) {
        auto &dialog = static_cast<ArchiveDialog &>(d);
        proposed = dialog.lessonName();
        // Read before another name is typed, while the label still explains the proposed one.
        why = d.findChild<QLabel *>(QStringLiteral("lessonNameProblem"))->text();
        auto *add = d.findChild<QPushButton *>(QStringLiteral("add"));
        // The lesson in the base is "Звери" with a capital, so this also shows that a name
        // differing only in case counts as taken.
        dialog.nameRow()->field()->setText(QStringLiteral("звери"));
        refusedTaken = !add->isEnabled() && !dialog.nameRow()->acceptable();
        // The proposed name is put back before the button is read again; otherwise it would still
        // be off and the script would cancel the dialog.
        dialog.nameRow()->field()->setText(proposed);
        return add->isEnabled();
    }));
    trigger("importLesson");
    QCOMPARE(scripted.texts(Kind::Error), QStringList());
    QCOMPARE(proposed, QStringLiteral("Птицы (2)"));
    QVERIFY2(why.contains(QStringLiteral("«Птицы» уже есть")), qPrintable(why));
    QVERIFY(refusedTaken);
    QCOMPARE(lesson::readMenu(m_base).last(), QStringLiteral("Птицы (2)"));
    QCOMPARE(lesson::countTasks(QDir(m_base).filePath(QStringLiteral("Птицы (2)"))), 12);
    QCOMPARE(lesson::countTasks(QDir(m_base).filePath(QStringLiteral("Птицы"))), 2);
}

// A pupil's quiz shows the lesson just added: taking it away again is refused with the reason,
// and the lesson stays whole with its line.
void TestWholeLessons::undoRefusedWhileAQuizShowsIt()
{
    {
        dialogs::ScriptedDialogs scripted;
        scripted.answer(true);
        drop(m_zip);
    }
    // The announcement lasts as long as this object, so it must stay in scope until the undo has
    // been tried.
    const presence::Announcement quiz = lessonplay::announce(QDir(m_base).filePath(QStringLiteral("Птицы")), 0);
    QVERIFY(quiz.held());
    // With the quiz's lock file, which announcing made.
    const QStringList after = fixture::listing(m_base);
    try {
        m_history->undoStep();
        QFAIL("the lesson was taken away under the quiz");
    } catch (const AppError &e) {
        // The refusal arrives as an exception with the reason for the teacher. Any other message
        // would mean that the undo failed for some other cause than the quiz.
        QVERIFY2(e.message().contains(QStringLiteral("Это занятие сейчас выполняют ученики")), qPrintable(e.message()));
    }
    QCOMPARE(fixture::listing(m_base), after);
    QCOMPARE(lesson::readMenu(m_base).last(), QStringLiteral("Птицы"));
}

// The chosen lesson into one archive where the teacher says (".zip" added), the dialog first in
// the teacher's documents and next time where that one went; the archive read back is the lesson.
void TestWholeLessons::exportWritesTheArchive()
{
    const QStringList before = fixture::listing(m_base);
    m_view->selectLesson(1);
    const QString folder = file(QStringLiteral("флешка"));
    QDir().mkpath(folder);
    {
        dialogs::ScriptedDialogs scripted;
        // The name is given without an ending and with a small letter, so the file looked for
        // below shows that only ".zip" was added.
        scripted.answer(QStringList{QDir(folder).filePath(QStringLiteral("звери"))});
        trigger("exportLesson");
        QCOMPARE(scripted.texts(Kind::Error), QStringList());
        QCOMPARE(scripted.asked().first().start,
                 QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(QStringLiteral("Звери.zip")));
    }
    const QString written = QDir(folder).filePath(QStringLiteral("звери.zip"));
    const edit::LessonArchive archive = edit::readLessonArchive(fixture::readAll(written), QStringLiteral("звери.zip"));
    // The file is called "звери.zip" but the proposed name has a capital, so it comes from inside
    // the archive and not from the file's name.
    QCOMPARE(archive.proposedName, QStringLiteral("Звери"));
    QCOMPARE(archive.files.size(), 12);
    for (const edit::ArchivedFile &f : archive.files)
        QCOMPARE(f.bytes, fixture::readAll(QDir(m_base).filePath(QStringLiteral("Звери/") + f.name)));
    QCOMPARE(fixture::listing(m_base), before);
    // An export changes nothing in the base folder, so it must not become a step to undo.
    QCOMPARE(m_history->count(), 0);
    {
        dialogs::ScriptedDialogs scripted;
        // No answer is scripted, so the dialog is cancelled, but where it started is still
        // recorded. It offers the folder used last with the lesson's own name, not the name typed
        // the time before.
        trigger("exportLesson");
        QCOMPARE(scripted.asked().first().start, QDir(folder).filePath(QStringLiteral("Звери.zip")));
    }
}

// The voice dialog lists the library's Russian voices; what is kept is the base folder's own, in
// the teacher's settings; the page's "Озвучить текст" speaks in it.
void TestWholeLessons::voiceOfTheBase()
{
    const QStringList before = fixture::listing(m_base);
    QStringList voices;
    dialogs::ScriptedDialogs scripted;
    scripted.answer(script([&](QDialog &d) {
        auto *voice = d.findChild<QComboBox *>(QStringLiteral("voice"));
        // The data behind each entry is the voice's id, such as "ru"; the text shown to the
        // teacher is not compared.
        for (int i = 0; i < voice->count(); ++i)
            voices.append(voice->itemData(i).toString());
        auto *variant = d.findChild<QComboBox *>(QStringLiteral("variant"));
        // If there were no such variant, findData would give -1 and leave nothing chosen, and the
        // comparison of the kept voice below would fail.
        variant->setCurrentIndex(variant->findData(QStringLiteral("f3")));
        d.findChild<QSpinBox *>(QStringLiteral("rate"))->setValue(120);
        return true;
    }));
    trigger("speechVoice");
    QCOMPARE(scripted.texts(Kind::Error), QStringList());
    QVERIFY(voices.contains(QStringLiteral("ru")));
    QCOMPARE(edit::speechVoiceFor(m_base), (edit::SpeechVoice{QStringLiteral("ru"), QStringLiteral("f3"), 120}));
    // The other base folder still has the default, so the choice was not kept for all base folders
    // together.
    QCOMPARE(edit::speechVoiceFor(m_other), edit::SpeechVoice());
    QCOMPARE(fixture::listing(m_base), before);

    m_view->selectLesson(1);
    // Tasks count from 1 and lessons from 0: this is the task whose sound is 1.wav, in the second
    // lesson of the menu.
    m_view->selectTask(1);
    auto *speak = m_view->findChild<QPushButton *>(QStringLiteral("speak"));
    // The sound file is read right after the click, so the speaking has to be written by the time
    // the click returns.
    speak->click();
    const edit::MonoSound usual = edit::speak(QStringLiteral("вопрос"));
    const std::optional<wav::Sound> made = wav::decode(QDir(m_base).filePath(QStringLiteral("Звери/1.wav")));
    QVERIFY(made);
    // Slower speech of the same word takes more samples: if the default voice needs 10000, the
    // file must have more than 12000. The count stands for the length only while both have one
    // sample rate and the word spoken here is the task's own.
    QVERIFY2(made->samples.size() > usual.samples.size() * 1.2, "not spoken at the base folder's pace");
}

QTEST_MAIN(TestWholeLessons)
#include "tst_wholelessons.moc"
