// The editor page offscreen, driven through its buttons and dialogs as a teacher would: a lesson
// made from nothing, its tasks written, given sound and pictures, moved and deleted, each step
// read back through the quiz's own lesson code.
#include "teacher/editor/editorview.h"

#include "fakes.h"
#include "lessonbase/lesson.h"
#include "lessonbase/lessonplay.h"
#include "platform/textfile.h"
#include "platform/widgets/dialogs.h"
#include "sound/wavdecoder.h"
#include "teacher/editor/loudness/loudness.h"
#include "tones.h"

#include <QClipboard>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include "teacher/editor/history.h"

namespace {
// A missing file and an empty one both give an empty array, so a comparison with expected bytes
// fails for either without a separate check.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A saved question as the quiz would play it: at the one loudness, under the ceiling, trimmed.
QString levelledOrWhy(const QString &path)
{
    const std::optional<wav::Sound> sound = wav::decode(path);
    if (!sound)
        return QStringLiteral("unreadable");
    const edit::Loudness m = edit::measureLoudness(edit::monoSound(*sound));
    // A sound passes within 1 LU of the target, with its true peak not above the ceiling, and with
    // at most 5 ms more quiet before the voice than the margin.
    if (std::abs(m.integrated - edit::targetLoudness) > 1.0 || m.truePeak > edit::truePeakCeiling
        || m.leadingSilenceMs > edit::silenceMarginMs + 5)
        return QStringLiteral("%1 LUFS, %2 dBTP, %3 ms before the voice").arg(m.integrated).arg(m.truePeak).arg(m.leadingSilenceMs);
    // Empty means the sound is right. Compared with QString(), a wrong one prints its measurements
    // in the test's output.
    return QString();
}
} // namespace

class TestEditorView : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void lessonMadeFromNothing();
    void unwritableTypingRefused_data();
    void unwritableTypingRefused();
    void tasksMovedAndDeleted();
    void everySoundLevelled();
    void failedStepIsShownAndChangesNothing();
    void playedLessonRefusedOnThePage();
    void tryItStartsTheQuizInTheBaseFolder();

private:
    void click(const char *name);
    // Clicks the button, the dialog it opens answered with `answer`; returns what was asked.
    QList<dialogs::Asked> clickAnswering(const char *name, const QVariant &answer);
    void addTask(const QString &text);

    std::unique_ptr<QTemporaryDir> m_tmp;
    QString m_base;
    // Not renewed by init, so its calls add up over the tests. The test that counts them is the
    // first to run and starts from none.
    RecordingSound m_sound;
    std::unique_ptr<edit::History> m_history;
    // Declared last and so destroyed first: the view has a plain pointer to the history and a
    // reference to the sound, and both must outlive it.
    std::unique_ptr<EditorView> m_view;
};

void TestEditorView::init()
{
    // Each test, and each row of a test with data, gets a new folder. Assigning it removes the one
    // before.
    m_tmp = std::make_unique<QTemporaryDir>();
    m_base = m_tmp->filePath(QStringLiteral("base"));
    QDir().mkpath(m_base);
    QDir().mkpath(m_tmp->filePath(QStringLiteral("data")));
    // Keeps whatever is stored under the user's data folder inside the test's own. It has to be
    // set before the history and the view are made, as they may look the folder up then.
    qputenv("XDG_DATA_HOME", m_tmp->filePath(QStringLiteral("data")).toUtf8());
    m_history = std::make_unique<edit::History>(nullptr, m_tmp->filePath(QStringLiteral("cache")));
    m_view = std::make_unique<EditorView>(m_sound, m_history.get());
    m_view->setFindingsSource([](const QString &, const QString &line) {
        return QStringList{QStringLiteral("проверено: ") + line};
    });
    m_view->openBase(m_base);
    m_view->resize(1200, 700);
    m_view->show();
}

void TestEditorView::cleanup()
{
    // The same order as in the destructor: the view goes before the history it points to, and both
    // before init removes their folder.
    m_view.reset();
    m_history.reset();
}

void TestEditorView::click(const char *name)
{
    // Finds the button by its object name, so renaming it in the view breaks the tests. A disabled
    // button is a failure here, since click() would do nothing and the test would go on to compare
    // unchanged files.
    auto *b = m_view->findChild<QPushButton *>(QLatin1String(name));
    QVERIFY2(b && b->isEnabled(), name);
    b->click();
}

QList<dialogs::Asked> TestEditorView::clickAnswering(const char *name, const QVariant &answer)
{
    // Must exist, with its answer queued, before the click: the dialog opens and is answered while
    // click() is still running.
    dialogs::ScriptedDialogs scripted;
    scripted.answer(answer);
    click(name);
    // QVERIFY2 returns without a value when it fails, which this function cannot do, so the check
    // sits in a lambda of its own. An answer left over means that the button opened no dialog that
    // took it.
    [&] { QVERIFY2(scripted.answersLeft() == 0, name); }();
    return scripted.asked();
}

void TestEditorView::addTask(const QString &text)
{
    // Without this the text would replace that of the current task and not make a new one.
    click("newTask");
    m_view->findChild<QPlainTextEdit *>(QStringLiteral("taskText"))->setPlainText(text);
    click("saveText");
}

void TestEditorView::lessonMadeFromNothing()
{
    clickAnswering("createLesson", QStringLiteral("Звери"));
    // The whole file is compared as bytes, so the encoding and the Windows line ends are part of
    // what is checked.
    QCOMPARE(fileBytes(lesson::menuPath(m_base)), textfile::encode(QStringLiteral("Звери\r\n")));
    QCOMPARE(m_view->findChild<QListWidget *>(QStringLiteral("findings"))->item(0)->text(),
             QStringLiteral("проверено: Звери"));

    // The last line is the answer and the one above it the hint, as the label checked below
    // confirms. The line break at the end must not add an empty line to the file.
    addTask(QStringLiteral("Кто мяукает?\nкошка\n"));
    const QString lessonDir = m_base + QStringLiteral("/Звери");
    QCOMPARE(fileBytes(lessonDir + QStringLiteral("/1.txt")), textfile::encode(QStringLiteral("Кто мяукает?\r\nкошка\r\n")));
    QCOMPARE(m_view->currentTask(), 1);
    QCOMPARE(m_view->findChild<QLabel *>(QStringLiteral("answer"))->text(), QStringLiteral("Ответ в таблице: кошка"));

    // Speech for the sound, a picture file, then one from the clipboard.
    click("speak");
    // A WAV header alone takes a few dozen bytes, so this size means there are samples in it.
    QVERIFY(fileBytes(lessonDir + QStringLiteral("/1.wav")).size() > 10000);
    const QString photo = m_tmp->filePath(QStringLiteral("cat.jpg"));
    QImage image(3000, 2000, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QVERIFY(image.save(photo));
    clickAnswering("importPicture", photo);
    QImage saved(lessonDir + QStringLiteral("/1.bmp"));
    // The picture is brought down to 871 high, and 3000 * 871 / 2000 gives 1306.
    QCOMPARE(saved.width(), 1306);
    QVERIFY(!m_view->findChild<QLabel *>(QStringLiteral("picture"))->pixmap().isNull());

    addTask(QStringLiteral("собака"));
    QImage pasted(200, 100, QImage::Format_RGB32);
    pasted.fill(Qt::yellow);
    QApplication::clipboard()->setImage(pasted);
    click("pastePicture");
    QCOMPARE(QImage(lessonDir + QStringLiteral("/2.bmp")).size(), QSize(200, 100));

    lesson::TaskTable table;
    // Read by the code the quiz itself uses, so the editor and the quiz are shown to agree on the
    // files. The table is indexed by task number, from 1.
    QCOMPARE(lesson::loadTasks(lesson::lessonFolder(m_base, lesson::readMenu(m_base).at(0)), table), 2);
    QCOMPARE(table[1], QStringLiteral("кошка"));
    QCOMPARE(table[2], QStringLiteral("собака"));
    // The second task was given a picture but no sound, and the list names what is missing. Items
    // count from 0, so item 1 is task 2.
    QCOMPARE(m_view->findChild<QListWidget *>(QStringLiteral("taskList"))->item(1)->text(),
             QStringLiteral("2. собака — нет звука"));

    click("play");
    QCOMPARE(m_sound.calls.size(), 1);
}

void TestEditorView::everySoundLevelled()
{
    clickAnswering("createLesson", QStringLiteral("Громкость"));
    const QString lessonDir = m_base + QStringLiteral("/Громкость");
    addTask(QStringLiteral("Кто мяукает?\nкошка\n"));
    click("speak");
    // A whisper after a second and a half of silence, from a file.
    addTask(QStringLiteral("собака"));
    const QString whisper = m_tmp->filePath(QStringLiteral("whisper.wav"));
    // A second and a half of zeros, then a tone at a hundredth of full scale. To pass, the import
    // has to cut the start and raise the level, not just copy the file.
    QVERIFY(tones::writeFile(whisper, tones::monoWav(QVector<qint16>(tones::kRate * 3 / 2, 0) + tones::toneSamples(440, 800, 0.01))));
    clickAnswering("importSound", whisper);
    QCOMPARE(levelledOrWhy(lessonDir + QStringLiteral("/1.wav")), QString());
    QCOMPARE(levelledOrWhy(lessonDir + QStringLiteral("/2.wav")), QString());

    // One put there behind the editor's back, far too loud: the lesson's button levels it.
    addTask(QStringLiteral("мышь"));
    QVERIFY(tones::writeFile(lessonDir + QStringLiteral("/3.wav"), tones::monoWav(tones::toneSamples(440, 800, 0.9))));
    // Shows that the file is wrong to begin with, so the check after the click proves the button's
    // work.
    QVERIFY(!levelledOrWhy(lessonDir + QStringLiteral("/3.wav")).isEmpty());
    // Kept to show that a sound already at the right level is left byte for byte as it was, not
    // written again.
    const QByteArray first = fileBytes(lessonDir + QStringLiteral("/1.wav"));
    // No answer is queued, as nothing is to be chosen. It is here to take the closing notice,
    // whose text is compared below.
    dialogs::ScriptedDialogs scripted;
    click("levelLoudness");
    QCOMPARE(levelledOrWhy(lessonDir + QStringLiteral("/3.wav")), QString());
    QCOMPARE(fileBytes(lessonDir + QStringLiteral("/1.wav")), first);
    // The one changed is task 3, written straight into the folder. The two left alone are the
    // spoken and the imported sound.
    QCOMPARE(scripted.texts(dialogs::Kind::Notice),
             QStringList{QStringLiteral("Громкость выровнена. Изменено вопросов: 1, уже были нужной громкости: 2.")});
}

// The refused character is named by its code, and shown only where a font here draws it: this
// machine's fonts have Greek and no emoji (the check itself is what a label draws, so on a
// machine with an emoji font the fish would be shown too).
void TestEditorView::unwritableTypingRefused_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("named");
    // This character takes two units in a QString. The message has to name it by its one code, not
    // by the two halves.
    QTest::newRow("emoji, no font has it") << QStringLiteral("🐟") << QStringLiteral("Знак U+1F41F нельзя");
    QTest::newRow("Greek, drawn") << QStringLiteral("α") << QStringLiteral("Знак «α» (U+03B1) нельзя");
}

void TestEditorView::unwritableTypingRefused()
{
    QFETCH(QString, typed);
    QFETCH(QString, named);
    clickAnswering("createLesson", QStringLiteral("Рыбы"));
    click("newTask");
    auto *text = m_view->findChild<QPlainTextEdit *>(QStringLiteral("taskText"));
    text->insertPlainText(QStringLiteral("окунь"));
    // Inserted apart from the word before it: the refusal must drop this piece alone and leave
    // what was typed earlier.
    text->insertPlainText(typed);
    QCOMPARE(text->toPlainText(), QStringLiteral("окунь"));
    const QString message = m_view->findChild<QLabel *>(QStringLiteral("message"))->text();
    QVERIFY2(message.startsWith(named), qPrintable(message));
    // A refusal does not block the task. The text left in the field is saved as usual.
    click("saveText");
    QCOMPARE(fileBytes(m_base + QStringLiteral("/Рыбы/1.txt")), textfile::encode(QStringLiteral("окунь\r\n")));
}

void TestEditorView::tasksMovedAndDeleted()
{
    clickAnswering("createLesson", QStringLiteral("Цвета"));
    for (const QString &word : {QStringLiteral("красный"), QStringLiteral("синий"), QStringLiteral("белый")})
        addTask(word);
    m_view->selectTask(3);
    click("taskUp");
    // The selection follows the moved task. The order is now красный, белый, синий, so the removal
    // below takes away белый and not синий.
    QCOMPARE(m_view->currentTask(), 2);
    // Nothing is asked: the removal is one step of the history, undone with Ctrl+Z.
    QSignalSpy said(m_view.get(), &EditorView::status);
    {
        // Given no answers, so that a question would be recorded here and fail the check that
        // nothing was asked.
        dialogs::ScriptedDialogs scripted;
        click("removeTask");
        QVERIFY(scripted.asked().isEmpty());
    }
    QCOMPARE(said.size(), 1);
    QVERIFY(said.first().first().toString().startsWith(QStringLiteral("Задание 2 «белый» удалено")));
    QCOMPARE(m_history->undoText(), QStringLiteral("удаление задания 2 «белый»"));
    lesson::TaskTable table;
    // The third task has slid down to number 2: the numbers stay without a gap.
    QCOMPARE(lesson::loadTasks(m_base + QStringLiteral("/Цвета"), table), 2);
    QCOMPARE(table[1], QStringLiteral("красный"));
    QCOMPARE(table[2], QStringLiteral("синий"));

    // Unlike a single task, a whole lesson is removed after a question, answered here with yes.
    clickAnswering("removeLesson", true);
    QVERIFY(lesson::readMenu(m_base).isEmpty());
    QVERIFY(!QFileInfo::exists(m_base + QStringLiteral("/Цвета")));
}

void TestEditorView::failedStepIsShownAndChangesNothing()
{
    clickAnswering("createLesson", QStringLiteral("Птицы"));
    addTask(QStringLiteral("сова"));
    const QString notAPicture = m_tmp->filePath(QStringLiteral("сова.png"));
    QFile f(notAPicture);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("not a picture at all");
    f.close();

    // Attached after the lesson and the task are made, since those steps are changes too. Only the
    // failed import is counted.
    QSignalSpy changed(m_view.get(), &EditorView::changed);
    dialogs::ScriptedDialogs scripted;
    scripted.answer(notAPicture);
    click("importPicture");
    // One answer serves two dialogs: the file choice takes it, and the error box that follows
    // needs none.
    QCOMPARE(scripted.asked().size(), 2);
    QCOMPARE(scripted.asked().at(0).kind, dialogs::Kind::OpenFile);
    QCOMPARE(scripted.asked().at(1).kind, dialogs::Kind::Error);
    QVERIFY2(scripted.asked().at(1).title.startsWith(QStringLiteral("Подходят картинки PNG")),
             qPrintable(scripted.asked().at(1).title));
    QCOMPARE(changed.count(), 0);
    QVERIFY(!QFileInfo::exists(m_base + QStringLiteral("/Птицы/1.bmp")));
}

// A pupil's quiz shows the lesson: removing a task (asked nothing: it could be undone) is refused
// in the error box with the reason; the list and the files stay as they were.
void TestEditorView::playedLessonRefusedOnThePage()
{
    clickAnswering("createLesson", QStringLiteral("Животные"));
    addTask(QStringLiteral("корова"));
    addTask(QStringLiteral("утка"));
    // Kept in a variable so that the lesson is still announced as being played when the removal is
    // tried below.
    const presence::Announcement quiz = lessonplay::announce(m_base + QStringLiteral("/Животные"), 0);
    // Were the announcement not held, the removal would simply succeed and the checks below would
    // fail for a misleading reason.
    QVERIFY(quiz.held());
    m_view->selectTask(1);
    QSignalSpy changed(m_view.get(), &EditorView::changed);
    dialogs::ScriptedDialogs scripted;
    click("removeTask");
    const QList<dialogs::Asked> asked = scripted.asked();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.at(0).kind, dialogs::Kind::Error);
    QVERIFY2(asked.at(0).title.startsWith(QStringLiteral("Это занятие сейчас выполняют ученики: оно открыто в 1 викторине")),
             qPrintable(asked.at(0).title));
    QCOMPARE(m_history->count(), 3); // the lesson and its two tasks; the refused removal is no step
    QCOMPARE(changed.count(), 0);
    // The view must not move to another task as it does after a real removal.
    QCOMPARE(m_view->currentTask(), 1);
    lesson::TaskTable table;
    QCOMPARE(lesson::loadTasks(m_base + QStringLiteral("/Животные"), table), 2);
    QCOMPARE(table[1], QStringLiteral("корова"));
}

void TestEditorView::tryItStartsTheQuizInTheBaseFolder()
{
    clickAnswering("createLesson", QStringLiteral("Урок"));
    const QString script = m_tmp->filePath(QStringLiteral("quiz.sh"));
    const QString mark = m_tmp->filePath(QStringLiteral("started-in"));
    QFile f(script);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Stands in for the quiz and writes down the folder it was started in, the one thing this test
    // asks about.
    f.write(QStringLiteral("#!/bin/sh\npwd > '%1'\n").arg(mark).toUtf8());
    // Closed before it is run: the text has to reach the disk, and Linux refuses to execute a file
    // that is still open for writing.
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    m_view->setQuizProgram(script);
    click("tryLesson");
    // The quiz is a process of its own, so its result is waited for. The size is asked, not mere
    // existence, because the shell creates the file empty before pwd writes to it.
    QTRY_VERIFY(QFileInfo(mark).size() > 0);
    // Symbolic links are resolved on this side, so a temporary folder reached through a link still
    // compares equal. The trimming drops the line break pwd adds.
    QCOMPARE(QString::fromUtf8(fileBytes(mark)).trimmed(), QDir(m_base).canonicalPath());
}

// The widgets and the clipboard need a full application object, so the variant without a GUI will
// not do here.
QTEST_MAIN(TestEditorView)
#include "tst_editorview.moc"
