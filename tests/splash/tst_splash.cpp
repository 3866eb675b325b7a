// The intro window offscreen with fake seams: the clip or the fallback picture, the greeting
// once only, the 100 ticks that stop the clip, and the click that starts the quiz and closes.
#include "aviwriter.h"
#include "fakes.h"
#include "queuedinput.h"

#include "platform/ioerror.h"
#include "platform/widgets/progressbar.h"
#include "splash/Unit1.h"
#include "splash/animationplayer.h"
#include "splash/clickimage.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The order gives the frames of threeFrameClip() their colours: blue, yellow, red.
const QList<QRgb> palette = {qRgb(0, 0, 255), qRgb(255, 255, 0), qRgb(255, 0, 0)};

// Three 4 × 2 frames of one colour each; frame n is palette colour n.
QByteArray threeFrameClip(quint32 microSecPerFrame = 20000, bool withAudio = false)
{
    aviwriter::Clip clip;
    clip.width = 4;
    clip.height = 2;
    clip.palette = palette;
    clip.microSecPerFrame = microSecPerFrame;
    clip.withAudio = withAudio;
    // The counter is a char because it is also the pixel value that fills the 8 pixels of its
    // frame. Rows of 4 need no padding.
    for (char n = 0; n < 3; ++n)
        clip.frames.append(aviwriter::indexedRows(aviwriter::Pixels(8, n), 4, 2));
    return aviwriter::write(clip);
}

// Replaces any file of that name. The QFile closes on return, so the caller can open or run the
// result at once. A failed check ends only this helper, though the test is still marked as failed.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Gives an empty string while the file cannot be opened, which lets a test poll for a file that
// another process has yet to write. Trimming drops the line break at its end.
QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
}

QColor colourOf(const QWidget *widget)
{
    return widget->palette().color(QPalette::Window);
}

} // namespace

// Each test runs with a fresh temporary folder as the current one, because the clip and the quiz
// are looked up there by bare name. Without that, tests would find each other's files.
class TestSplash : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void playerLoopsAndStops();
    void activation_data();
    void activation();
    void reactivationRepeatsNothing();
    void hundredTicksStopTheClipOnItsFirstFrame();
    void clickStartsTheQuizAndCloses_data();
    void clickStartsTheQuizAndCloses();
    void quizBesideTheIntroComesFirst_data();
    void quizBesideTheIntroComesFirst();

private:
    // Shows the form and waits until the window system reports it active, so what the form does on
    // activation can be checked afterwards.
    void activate(TForm1 &form);

    std::unique_ptr<QTemporaryDir> m_folder;
    QString m_previousFolder;
};

void TestSplash::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    // Has to be read before the folder is changed, or cleanup() would have nowhere to return to.
    m_previousFolder = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_folder->path()));
}

void TestSplash::cleanup()
{
    // The process leaves the folder before it is deleted, since some systems refuse to remove a
    // current folder.
    QDir::setCurrent(m_previousFolder);
    m_folder.reset();
}

void TestSplash::activate(TForm1 &form)
{
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
}

void TestSplash::playerLoopsAndStops()
{
    writeFile(QStringLiteral("clip.avi"), threeFrameClip(20000));
    AnimationPlayer player;
    player.setColor(Qt::blue);
    player.resize(40, 30);
    // The name differs in case from the file written above, so this also covers the lookup that
    // ignores case.
    player.open(QStringLiteral("CLIP.avi"));
    QCOMPARE(player.frameCount(), 3);
    // 20000 microseconds a frame become 20 milliseconds.
    QCOMPARE(player.interval(), 20);
    QVERIFY(!player.isPlaying());

    player.play();
    QVERIFY(player.isPlaying());
    // Waiting for 2, then 0, then 1 shows that the clip starts again after its last frame. The
    // clip keeps looping, so a frame missed by one poll comes round again.
    QTRY_COMPARE(player.frame(), 2);
    QTRY_COMPARE(player.frame(), 0);
    QTRY_COMPARE(player.frame(), 1);

    player.stop();
    QVERIFY(!player.isPlaying());
    QCOMPARE(player.frame(), 0);
    // The frame sits in the middle, the rest in the control's colour.
    const QImage shot = player.grab().toImage();
    QCOMPARE(shot.pixelColor(20, 15), QColor(palette.at(0)));
    QCOMPARE(shot.pixelColor(0, 0), QColor(Qt::blue));
    QCOMPARE(shot.pixelColor(39, 29), QColor(Qt::blue));

    QTest::qWait(60);
    QCOMPARE(player.frame(), 0);

    // A failed open must also drop the clip that was open before.
    QVERIFY_THROWS_EXCEPTION(AppError, player.open(QStringLiteral("none.avi")));
    QVERIFY(!player.isOpen());
}

void TestSplash::activation_data()
{
    QTest::addColumn<QByteArray>("clip");
    QTest::addColumn<bool>("plays");

    QTest::newRow("clip") << threeFrameClip() << true;
    // Empty bytes mean that no file is written at all.
    QTest::newRow("no clip") << QByteArray() << false;
    QTest::newRow("clip with sound") << threeFrameClip(20000, true) << false;
    // The length is given because of the zero bytes. The header is a valid RIFF one, but of the
    // WAVE kind.
    QTest::newRow("not a clip") << QByteArray("RIFF\x04\0\0\0WAVE", 12) << false;
}

void TestSplash::activation()
{
    QFETCH(QByteArray, clip);
    QFETCH(bool, plays);
    if (!clip.isEmpty())
        writeFile(QStringLiteral("gimn.avi"), clip);

    // Declared before the form, so it is destroyed after it and the seams outlast their user. The
    // other tests keep the same order.
    FakeSeams fakes;
    TForm1 form(fakes.seams());
    QCOMPARE(form.windowTitle(), QStringLiteral("Привет !"));
    QVERIFY(form.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(form.Timer1->isActive());
    QVERIFY(!form.Image2->pixmap().isNull());
    QVERIFY(!form.Image1->pixmap().isNull());
    QCOMPARE(form.Image1->toolTip(), QStringLiteral("Начнём ?"));
    // Constructing the form starts the timer and loads the pictures, but the greeting has to wait
    // for activation.
    QVERIFY(fakes.sound.calls.isEmpty());

    activate(form);
    QVERIFY(form.isMaximized());
    // The clip and the title picture exclude each other: exactly one of them fills the middle.
    QCOMPARE(form.A1->isVisible(), plays);
    QCOMPARE(form.A1->isPlaying(), plays);
    QCOMPARE(form.Image3->isVisible(), !plays);
    // The title picture is there whenever it shows.
    QCOMPARE(!form.Image3->pixmap().isNull(), !plays);
    QVERIFY(!form.PB1->isVisible());
    // The greeting is played in every row, whether or not the clip could be opened.
    QCOMPARE(fakes.sound.calls, QStringList{QStringLiteral("Robot.wav")});
    QVERIFY(form.Timer1->isActive());
    QCOMPARE(colourOf(form.Panel1), QColor(60, 60, 60));

    // The banner and the bottom strip frame whatever fills the middle.
    QWidget *middle = plays ? static_cast<QWidget *>(form.A1) : form.Image3;
    // QRect::bottom() is the last row inside the rectangle, hence the + 1: a panel 50 high at the
    // top ends at 49, and the middle starts at 50.
    QCOMPARE(middle->geometry().top(), form.Panel2->geometry().bottom() + 1);
    QCOMPARE(middle->geometry().bottom() + 1, form.Panel1->geometry().top());
    QCOMPARE(form.Panel1->geometry().bottom(), form.height() - 1);
    QCOMPARE(middle->width(), form.width());
}

void TestSplash::reactivationRepeatsNothing()
{
    writeFile(QStringLiteral("gimn.avi"), threeFrameClip());
    FakeSeams fakes;
    TForm1 form(fakes.seams());
    activate(form);

    // Another window takes the activation away, so the next activate() is a real second activation
    // of the form.
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    activate(form);

    QCOMPARE(fakes.sound.calls, QStringList{QStringLiteral("Robot.wav")});
    QVERIFY(form.A1->isPlaying());
}

void TestSplash::hundredTicksStopTheClipOnItsFirstFrame()
{
    writeFile(QStringLiteral("gimn.avi"), threeFrameClip());
    FakeSeams fakes;
    TForm1 form(fakes.seams());
    activate(form);
    // The clip must have left its first frame, or finding frame 0 at the end would not show that
    // stopping rewinds it.
    QTRY_VERIFY(form.A1->frame() != 0);

    // No events run between the calls, so no real tick can slip in.
    while (form.PB1->Position() < 99)
        form.Timer1Timer();
    // The loop above goes by the bar's position and not by a number of calls, because real ticks
    // may have moved it while the test was waiting. At 99 everything still runs.
    QVERIFY(form.Timer1->isActive());
    QVERIFY(form.A1->isPlaying());

    // The hundredth tick stops the timer and the clip and sets the bar back to 0, still hidden.
    form.Timer1Timer();
    QVERIFY(!form.Timer1->isActive());
    QCOMPARE(form.PB1->Position(), 0);
    QVERIFY(!form.PB1->isVisible());
    QVERIFY(!form.A1->isPlaying());
    QCOMPARE(form.A1->frame(), 0);
    // 100 ms is about five frames of 20 ms, which would put a running clip on frame 2.
    QTest::qWait(100);
    QCOMPARE(form.A1->frame(), 0);
}

void TestSplash::clickStartsTheQuizAndCloses_data()
{
    QTest::addColumn<bool>("quizThere");
    QTest::newRow("quiz there") << true;
    QTest::newRow("no quiz") << false;
}

void TestSplash::clickStartsTheQuizAndCloses()
{
    QFETCH(bool, quizThere);
    // The stand-in quiz notes the folder it was started in, somewhere outside that folder.
    QTemporaryDir notes;
    const QString ranIn = notes.filePath(QStringLiteral("ran-in.txt"));
    if (quizThere) {
        const QString quiz = TForm1::quizExecutable();
        // pwd -P prints the folder with symbolic links resolved, so the check below compares it
        // with a canonical path.
        writeFile(quiz, QStringLiteral("#!/bin/sh\npwd -P > '%1'\n").arg(ranIn).toUtf8());
        // The system starts the script only if its owner may execute it.
        QVERIFY(QFile::setPermissions(quiz, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    FakeSeams fakes;
    TForm1 form(fakes.seams());
    activate(form);
    // A second click made while the intro waits for "W.wav" is not answered afterwards.
    fakes.sleeper.during = [&](int) { postClick(form.Image1, form.Image1->rect().center()); };
    // The click is delivered directly, so its handler, including the fake pause that posts the
    // second click, is done when this returns.
    QTest::mouseClick(form.Image1, Qt::LeftButton, {}, form.Image1->rect().center());
    // Runs the event loop so that a second click still in the queue would be answered now and show
    // up as another sound or pause.
    QTest::qWait(50);

    QCOMPARE(fakes.sound.calls, (QStringList{QStringLiteral("Robot.wav"), QStringLiteral("W.wav")}));
    QCOMPARE(fakes.sleeper.pauses, QList<int>{2000});
    QVERIFY(!form.isVisible());
    if (quizThere) {
        // The quiz is a process of its own and may write its note late, so the file is polled.
        QTRY_COMPARE(readText(ranIn), QDir(m_folder->path()).canonicalPath());
    } else {
        QTest::qWait(100);
        QVERIFY(!QFile::exists(ranIn));
    }
}

void TestSplash::quizBesideTheIntroComesFirst_data()
{
    QTest::addColumn<bool>("beside");
    QTest::addColumn<bool>("inCurrent");
    QTest::addColumn<QString>("found");
    QTest::newRow("both") << true << true << QStringLiteral("beside");
    QTest::newRow("beside only") << true << false << QStringLiteral("beside");
    QTest::newRow("current only") << false << true << QStringLiteral("current");
    QTest::newRow("neither") << false << false << QString();
}

void TestSplash::quizBesideTheIntroComesFirst()
{
    QFETCH(bool, beside);
    QFETCH(bool, inCurrent);
    QFETCH(QString, found);
    // Stands for the intro's own folder, while the current folder is the one made by init().
    QTemporaryDir own;
    const QString quiz = TForm1::quizExecutable();
    // Each copy contains the name of its place, so reading the file that was found tells which one
    // was chosen.
    if (beside)
        writeFile(own.filePath(quiz), "beside");
    if (inCurrent)
        writeFile(quiz, "current");

    const QString path = TForm1::findQuiz(own.path());
    QCOMPARE(path.isEmpty() ? QString() : readText(path), found);
    // A quiz found in the current folder must also come with a full path, so that the result does
    // not depend on the current folder later.
    if (!path.isEmpty())
        QVERIFY(QFileInfo(path).isAbsolute());
}

// Widgets and pixmaps need a full QApplication, unlike the other tests' GUI-less main.
QTEST_MAIN(TestSplash)
#include "tst_splash.moc"
