// With no audio server and no sound card at all, the quiz runs silent: a whole question step with the real sound
// output returns promptly, and nothing fails.
#include "windowfixture.h"

#include "platform/widgets/velgoapplication.h"
#include "sound/voiceplayer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

class TestNoServerStep : public QObject
{
    Q_OBJECT

private slots:
    void nextRunsSilentAndPromptly();
};

void TestNoServerStep::nextRunsSilentAndPromptly()
{
    WindowFixture f;
    const QDir sample(QStringLiteral(VELGO_SOURCE_DIR "/sample"));
    for (const char *name : {"W.wav", "da.wav", "net.wav"})
        QVERIFY(QFile::copy(sample.filePath(name), f.path(name)));
    writeLines(f.path("menu.txt"), {"L"});
    writeLesson(f.base.path(), "L", 3);
    for (int n = 1; n <= 3; ++n)
        QVERIFY(QFile::copy(sample.filePath("W.wav"), f.path("L/" + QString::number(n) + ".wav")));

    VoicePlayer sound;
    f.form = std::make_unique<TForm1>(Seams{f.fakes.sleeper, f.fakes.clock, f.fakes.random, sound});
    f.form->show();
    f.load();
    f.selectLesson(0);
    f.form->Button5Click();
    f.form->BitBtn1Click();

    QElapsedTimer clock;
    clock.start();
    f.form->BitBtn2Click(); // W.wav, the (fake) pause, the question's sound and picture
    f.form->Button4Click(); // the question again
    QString value;
    f.form->SG1GetEditText(0, 0, value); // a judgement with its sound
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(f.form->exercise().questionNo(), 1);
    QVERIFY(!sound.hasOpenSound());
}

int main(int argc, char *argv[])
{
    // No server to be found: an empty runtime folder and a server address that leads nowhere;
    // and no sound card, as ALSA's default device is one that does not exist.
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    qputenv("PULSE_SERVER", QByteArray("unix:") + runtime.path().toUtf8() + "/none");
    QFile asoundrc(runtime.filePath(QStringLiteral(".asoundrc")));
    if (!asoundrc.open(QIODevice::WriteOnly) || asoundrc.write("pcm.!default { type hw card 99 }\n") < 0)
        return 1;
    asoundrc.close();
    qputenv("HOME", runtime.path().toUtf8());
    VelgoApplication app(argc, argv);
    VelgoApplication::setTitle(QStringLiteral("Velgo"));
    TestNoServerStep test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_noserverstep.moc"
