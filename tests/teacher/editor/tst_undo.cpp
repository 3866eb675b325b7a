// Every editing step of the lesson editor undone and done again, on the page as a teacher does
// it: a listing of the base folder with a checksum of every file is taken before the step, after
// it, after undo (it must equal the first, byte for byte) and after redo (the second), twice over.
// The base folder holds what a hand-edited one does: a task text with LF line ends, a menu.txt
// without a last line end, a sound a removed task left behind. Besides: the whole history walked
// back and forth at once, what the history keeps stays out of the base folder, a removed lesson
// comes back out of the desktop's trash, and an undo that can no longer be done is told and
// changes nothing.
#include "teacher/editor/editorview.h"

#include "basefixture.h"
#include "baselisting.h"
#include "fakes.h"
#include "lessonbase/lesson.h"
#include "platform/ioerror.h"
#include "platform/widgets/dialogs.h"
#include "teacher/editor/history.h"
#include "teacher/editor/mediapanel.h"
#include "teacher/editor/steps.h"
#include "tones.h"

#include <QClipboard>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>

#include <functional>

class TestUndo : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void everyStepUndoneAndRedone_data();
    void everyStepUndoneAndRedone();
    void wholeHistoryAtOnce();
    void keptOutOfTheBaseFolder();
    void removedLessonBackFromTheTrash();
    void undoThatCannotBeDoneIsTold();

public:
    using Edit = std::function<void(TestUndo &)>;
    void click(const char *name);
    void clickAnswering(const char *name, const QVariant &answer);
    void type(const QString &text);
    QListWidget *list(const char *name) const { return m_view->findChild<QListWidget *>(QLatin1String(name)); }
    QString file(const QString &name) const { return m_tmp->filePath(name); }

    std::unique_ptr<QTemporaryDir> m_tmp;
    QString m_base;
    QString m_lesson;
    RecordingSound m_sound;
    std::unique_ptr<edit::History> m_history;
    std::unique_ptr<EditorView> m_view;
};

void TestUndo::init()
{
    m_tmp = std::make_unique<QTemporaryDir>();
    m_base = m_tmp->filePath(QStringLiteral("база"));
    m_lesson = QDir(m_base).filePath(QStringLiteral("Звери"));
    qputenv("XDG_DATA_HOME", m_tmp->filePath(QStringLiteral("data")).toUtf8());
    QDir().mkpath(m_tmp->filePath(QStringLiteral("data")));
    fixture::writeCleanBase(m_base);
    QDir(QDir(m_base).filePath(QStringLiteral("Урок"))).removeRecursively();
    fixture::writeLesson(m_base, QStringLiteral("Звери"), 4);
    fixture::writeLesson(m_base, QStringLiteral("Птицы"), 2);
    // As a hand-edited base has it: LF line ends, no last line end, a sound left by a task removed
    // by hand (the next task added takes its number).
    fixture::writeBytes(QDir(m_lesson).filePath(QStringLiteral("2.txt")), textfile::encode(QStringLiteral("Кто лает?\nсобака\n")));
    fixture::writeBytes(lesson::menuPath(m_base), textfile::encode(QStringLiteral("Звери\r\nПтицы")));
    fixture::writeBytes(QDir(m_lesson).filePath(QStringLiteral("5.wav")), tones::toneWav(880, 50));
    QVERIFY(tones::writeFile(file(QStringLiteral("tone.wav")), tones::toneWav(330, 700)));
    QImage photo(600, 400, QImage::Format_RGB32);
    photo.fill(Qt::darkCyan);
    QVERIFY(photo.save(file(QStringLiteral("photo.png"))));

    m_history = std::make_unique<edit::History>(nullptr, file(QStringLiteral("cache")));
    m_view = std::make_unique<EditorView>(m_sound, m_history.get());
    m_view->openBase(m_base);
    m_view->resize(1200, 700);
    m_view->show();
    m_view->selectTask(2);
    QCOMPARE(m_view->currentTask(), 2);
}

void TestUndo::cleanup()
{
    m_view.reset();
    m_history.reset();
}

void TestUndo::click(const char *name)
{
    auto *b = m_view->findChild<QPushButton *>(QLatin1String(name));
    QVERIFY2(b && b->isEnabled(), name);
    b->click();
}

void TestUndo::clickAnswering(const char *name, const QVariant &answer)
{
    dialogs::ScriptedDialogs scripted;
    scripted.answer(answer);
    click(name);
    QVERIFY2(scripted.answersLeft() == 0, name);
    QVERIFY2(scripted.texts(dialogs::Kind::Error).isEmpty(), qPrintable(scripted.texts(dialogs::Kind::Error).join(u'\n')));
}

void TestUndo::type(const QString &text)
{
    auto *field = m_view->findChild<QPlainTextEdit *>(QStringLiteral("taskText"));
    field->selectAll();
    field->insertPlainText(text);
}

void TestUndo::everyStepUndoneAndRedone_data()
{
    QTest::addColumn<Edit>("step");
    QTest::addColumn<QString>("named");
    const auto row = [](const char *name, const char *undoText, Edit e) { QTest::newRow(name) << e << QString::fromUtf8(undoText); };
    row("text saved", "сохранение текста задания 2", [](TestUndo &t) {
        t.type(QStringLiteral("Кто лает громко?\nпёс"));
        t.click("saveText");
    });
    row("task added", "добавление задания 5", [](TestUndo &t) {
        t.click("newTask");
        t.type(QStringLiteral("Кто мычит?\nкорова"));
        t.click("saveText");
    });
    // Its LF line ends make the quiz read its text as one line (the whole of it the answer).
    row("task removed", "удаление задания 2 «Кто лает? собака»", [](TestUndo &t) { t.click("removeTask"); });
    row("task moved", "перемещение задания 2", [](TestUndo &t) { t.click("taskDown"); });
    row("sound from a file", "загрузку звука задания 2 из файла", [](TestUndo &t) {
        t.clickAnswering("importSound", t.file(QStringLiteral("tone.wav")));
    });
    row("sound spoken", "озвучивание задания 2", [](TestUndo &t) { t.click("speak"); });
    // A recording is the same step as any other new sound; the microphone itself is
    // teacher_editor_recorder's (it needs the audio server).
    row("sound recorded", "запись звука задания 2", [](TestUndo &t) {
        t.m_history->run(new edit::SetMediaStep(*t.m_history, QStringLiteral("Запись звука задания 2\nзапись звука задания 2"), t.m_lesson,
                                                t.m_base, 2, edit::TaskFileStep::Sound, tones::toneWav(500, 400)));
    });
    row("sound removed", "удаление звука задания 2", [](TestUndo &t) { t.click("removeSound"); });
    row("picture from a file", "загрузку картинки задания 2 из файла", [](TestUndo &t) {
        t.clickAnswering("importPicture", t.file(QStringLiteral("photo.png")));
    });
    row("picture pasted", "вставку картинки в задание 2", [](TestUndo &t) {
        QImage pasted(120, 90, QImage::Format_RGB32);
        pasted.fill(Qt::magenta);
        QApplication::clipboard()->setImage(pasted);
        t.click("pastePicture");
    });
    row("picture dropped", "загрузку картинки задания 2 из файла", [](TestUndo &t) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(t.file(QStringLiteral("photo.png")))});
        auto *target = t.m_view->findChild<MediaPanel *>();
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
    });
    row("picture removed", "удаление картинки задания 2", [](TestUndo &t) { t.click("removePicture"); });
    row("lesson added", "создание занятия «Рыбы»", [](TestUndo &t) { t.clickAnswering("createLesson", QStringLiteral("Рыбы")); });
    row("lesson renamed", "переименование занятия «Звери»", [](TestUndo &t) {
        t.clickAnswering("renameLesson", QStringLiteral("Домашние звери"));
    });
    row("lesson moved", "перемещение занятия «Звери»", [](TestUndo &t) { t.click("lessonDown"); });
    row("lesson removed", "удаление занятия «Звери»", [](TestUndo &t) { t.clickAnswering("removeLesson", true); });
    row("lesson's loudness levelled", "выравнивание громкости занятия «Звери»", [](TestUndo &t) {
        dialogs::ScriptedDialogs scripted; // the summary afterwards
        t.click("levelLoudness");
    });
}

void TestUndo::everyStepUndoneAndRedone()
{
    QFETCH(Edit, step);
    QFETCH(QString, named);
    const QStringList before = fixture::listing(m_base);
    step(*this);
    const QStringList after = fixture::listing(m_base);
    QVERIFY2(after != before, "the step changed nothing");
    QCOMPARE(m_history->count(), 1);
    QCOMPARE(m_history->undoText(), named);
    for (int round = 0; round < 2; ++round) {
        m_history->undoStep();
        QCOMPARE(fixture::listing(m_base), before);
        QVERIFY(m_history->canRedo());
        m_history->redoStep();
        QCOMPARE(fixture::listing(m_base), after);
    }
    // The page shows the files as they are after it all.
    m_history->undoStep();
    QCOMPARE(fixture::listing(m_base), before);
    QVERIFY(list("lessonList")->count() >= 2);
}

// Many steps, then the history view's way: straight back to the start and on to the end.
void TestUndo::wholeHistoryAtOnce()
{
    const QStringList start = fixture::listing(m_base);
    type(QStringLiteral("Кто лает?\nпёс"));
    click("saveText");
    clickAnswering("importSound", file(QStringLiteral("tone.wav")));
    click("taskUp");
    click("newTask");
    type(QStringLiteral("корова"));
    click("saveText");
    click("removeTask");
    clickAnswering("createLesson", QStringLiteral("Рыбы"));
    click("lessonUp");
    const QStringList end = fixture::listing(m_base);
    QCOMPARE(m_history->count(), 7);
    m_history->setIndex(0);
    QCOMPARE(fixture::listing(m_base), start);
    m_history->setIndex(m_history->count());
    QCOMPARE(fixture::listing(m_base), end);
    m_history->setIndex(3);
    m_history->setIndex(0);
    QCOMPARE(fixture::listing(m_base), start);
    QCOMPARE(m_history->count(), 7);
}

// What undo keeps of a sound or picture is in the teacher's own folder, for the teacher alone,
// and goes with the history.
void TestUndo::keptOutOfTheBaseFolder()
{
    clickAnswering("importSound", file(QStringLiteral("tone.wav")));
    clickAnswering("importPicture", file(QStringLiteral("photo.png")));
    const QString kept = m_history->kept().folder();
    QVERIFY(!kept.isEmpty());
    QVERIFY(!QFileInfo(kept).canonicalFilePath().startsWith(QFileInfo(m_base).canonicalFilePath()));
    QCOMPARE(QFileInfo(kept).permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                               | QFile::WriteOther | QFile::ExeOther),
             QFileDevice::Permissions());
    QVERIFY(!QDir(kept).isEmpty());
    QCOMPARE(m_history->kept().inMemory() <= 2 * edit::KeptStore::inMemoryAtMost, true);
    m_view.reset();
    m_history.reset();
    QVERIFY(!QFileInfo::exists(kept));
}

// A removed lesson is in the desktop's trash (a base folder on the same disk as the home): undo
// takes it out of there, its ".trashinfo" too, and the trash is as it was.
void TestUndo::removedLessonBackFromTheTrash()
{
    const QString trash = m_tmp->filePath(QStringLiteral("data/Trash"));
    const QStringList trashBefore = QFileInfo::exists(trash) ? fixture::listing(trash) : QStringList();
    const QStringList before = fixture::listing(m_base);
    const QStringList lessonBefore = fixture::listing(m_lesson);
    clickAnswering("removeLesson", true);
    QVERIFY(!QFileInfo::exists(m_lesson));
    QCOMPARE(QDir(trash + QStringLiteral("/files")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("Звери")});
    QCOMPARE(fixture::listing(trash + QStringLiteral("/files/Звери")), lessonBefore);
    QVERIFY(QFileInfo::exists(trash + QStringLiteral("/info/Звери.trashinfo")));
    m_history->undoStep();
    QCOMPARE(fixture::listing(m_base), before);
    QCOMPARE(fixture::listing(trash).filter(QStringLiteral("Звери")), QStringList());
    QVERIFY(trashBefore.isEmpty() || fixture::listing(trash) == trashBefore);
}

// Undoing a new lesson once a file is in its folder would throw that file away: refused, told,
// nothing changed, and the step leaves the history.
void TestUndo::undoThatCannotBeDoneIsTold()
{
    clickAnswering("createLesson", QStringLiteral("Рыбы"));
    fixture::writeBytes(QDir(m_base).filePath(QStringLiteral("Рыбы/заметка.txt")), "чужой файл");
    const QStringList before = fixture::listing(m_base);
    try {
        m_history->undoStep();
        QFAIL("the undo went ahead");
    } catch (const AppError &e) {
        QVERIFY2(e.message().startsWith(QStringLiteral("Не удалось отменить создание занятия «Рыбы»: В папке ")), qPrintable(e.message()));
    }
    QCOMPARE(fixture::listing(m_base), before);
    QCOMPARE(m_history->count(), 0);
}

QTEST_MAIN(TestUndo)
#include "tst_undo.moc"
