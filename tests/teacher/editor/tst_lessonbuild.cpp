// A whole lesson built at once on real files in a temporary base folder: every task's text in
// Windows-1251 with CR LF, a sound for every question (its own file or spoken, in the base
// folder's voice and pace) at the one loudness, its picture as the 24-bit BMP the quiz shows; a
// file that cannot be taken told and done without; and nothing left in the base folder when the
// build is cancelled at any point, fails, or is thrown away.
#include "teacher/editor/lessonbuild.h"

#include "basefixture.h"
#include "baselisting.h"
#include "lessonbase/lesson.h"
#include "lessonbase/questionpicture.h"
#include "platform/ioerror.h"
#include "sound/wavdecoder.h"
#include "teacher/editor/lessonarchive.h"
#include "teacher/editor/loudness/loudness.h"
#include "teacher/editor/speechvoice.h"
#include "tones.h"

#include <QSettings>
#include <QStandardPaths>
#include <QTest>

using namespace edit;

namespace {

NewTask task(const QStringList &lines, const QString &sound = {}, const QString &picture = {})
{
    NewTask t;
    t.origin = QStringLiteral("строка %1").arg(lines.last());
    t.lines = lines;
    t.soundFile = sound;
    t.pictureFile = picture;
    return t;
}

Loudness loudnessOf(const QString &wavPath)
{
    const std::optional<wav::Sound> sound = wav::decode(wavPath);
    if (!sound || sound->channels != 1 || sound->samples.isEmpty())
        return {};
    return measureLoudness(monoSound(*sound));
}

int bmpBits(const QByteArray &bmp)
{
    return bmp.size() > 30 && bmp.startsWith("BM") ? quint8(bmp.at(28)) | quint8(bmp.at(29)) << 8 : 0;
}

} // namespace

class TestLessonBuild : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void builtAsTheQuizReadsIt();
    void fileThatCannotBeTaken_data();
    void fileThatCannotBeTaken();
    void nothingLeftBehind_data();
    void nothingLeftBehind();
    void voiceAndPaceOfTheBase();

private:
    QString file(const QString &name) const { return m_tmp->filePath(name); }
    QString lessonFile(const QString &name) const { return QDir(m_base).filePath(QStringLiteral("Звери/") + name); }

    std::unique_ptr<QTemporaryDir> m_tmp;
    QString m_base;
};

void TestLessonBuild::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void TestLessonBuild::init()
{
    QSettings().clear();
    m_tmp = std::make_unique<QTemporaryDir>();
    m_base = file(QStringLiteral("база"));
    fixture::writeCleanBase(m_base);
    // A quiet recording, a photo far larger than the quiz shows, a picture with transparency.
    QVERIFY(tones::writeFile(file(QStringLiteral("тихо.wav")), tones::monoWav(tones::toneSamples(330, 900, 0.02))));
    QImage photo(3000, 2000, QImage::Format_RGB32);
    photo.fill(Qt::darkGreen);
    QVERIFY(photo.save(file(QStringLiteral("фото.jpg"))));
    QImage clear(200, 100, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    QVERIFY(clear.save(file(QStringLiteral("прозрачная.png"))));
}

// Three tasks: spoken from its hint, its own quiet sound file with a photo, spoken from its
// answer with a transparent picture. Before the commit the base folder shows nothing new.
void TestLessonBuild::builtAsTheQuizReadsIt()
{
    const QStringList before = fixture::listing(m_base);
    QList<int> told;
    LessonBuild build(m_base,
                      {task({QStringLiteral("Кто лает?"), QStringLiteral("собака")}),
                       task({QStringLiteral("кошка")}, file(QStringLiteral("тихо.wav")), file(QStringLiteral("фото.jpg"))),
                       task({QStringLiteral("ёж")}, {}, file(QStringLiteral("прозрачная.png")))},
                      SpeechVoice(), [&](int done, int total) {
                          told.append(done);
                          return total == 3;
                      });
    QVERIFY(build.pending());
    QCOMPARE(build.taskCount(), 3);
    QVERIFY(build.notes().isEmpty());
    QVERIFY(!told.isEmpty());
    QCOMPARE(told.last(), 3);
    QVERIFY(std::is_sorted(told.begin(), told.end()));
    // Waiting under a hidden name, which no menu line names.
    QVERIFY(QFileInfo(build.scratchPath()).fileName().startsWith(LessonBuild::scratchPrefix()));
    QCOMPARE(lesson::readMenu(m_base), QStringList{QStringLiteral("Урок")});
    QCOMPARE(fixture::listing(m_base).filter(QStringLiteral("Звери")), QStringList());

    QCOMPARE(build.commit(QStringLiteral("Звери")), 1);
    QVERIFY(!build.pending());
    QCOMPARE(lesson::readMenu(m_base), (QStringList{QStringLiteral("Урок"), QStringLiteral("Звери")}));
    QCOMPARE(fixture::readAll(lessonFile(QStringLiteral("1.txt"))), QByteArray("\xCA\xF2\xEE \xEB\xE0\xE5\xF2?\r\n\xF1\xEE\xE1\xE0\xEA\xE0\r\n"));
    QCOMPARE(fixture::readAll(lessonFile(QStringLiteral("2.txt"))), QByteArray("\xEA\xEE\xF8\xEA\xE0\r\n"));
    QCOMPARE(fixture::readAll(lessonFile(QStringLiteral("3.txt"))), QByteArray("\xB8\xE6\r\n"));
    for (int n = 1; n <= 3; ++n) {
        const Loudness m = loudnessOf(lessonFile(QStringLiteral("%1.wav").arg(n)));
        QVERIFY2(std::abs(m.integrated - targetLoudness) < 1.0, qPrintable(QStringLiteral("%1.wav: %2 LUFS").arg(n).arg(m.integrated)));
        QVERIFY2(m.truePeak <= truePeakCeiling + 0.2, qPrintable(QString::number(m.truePeak)));
        QVERIFY(m.leadingSilenceMs <= silenceMarginMs + 20);
    }
    QVERIFY(!QFileInfo::exists(lessonFile(QStringLiteral("1.bmp"))));
    const QByteArray photo = fixture::readAll(lessonFile(QStringLiteral("2.bmp")));
    QCOMPARE(bmpBits(photo), 24);
    const QImage shown = QImage::fromData(photo, "BMP");
    QVERIFY(!picture::largerThanShown(shown.size()));
    QCOMPARE(shown.width(), picture::largestShown.height() * 3 / 2);
    const QImage flat = QImage::fromData(fixture::readAll(lessonFile(QStringLiteral("3.bmp"))), "BMP");
    QCOMPARE(flat.size(), QSize(200, 100));
    QCOMPARE(flat.pixelColor(10, 10), QColor(Qt::white));
    QCOMPARE(lesson::countTasks(QDir(m_base).filePath(QStringLiteral("Звери"))), 3);
    // Only the lesson and its line are new.
    QStringList added = fixture::listing(m_base);
    for (const QString &line : before)
        added.removeOne(line);
    QCOMPARE(added.filter(QStringLiteral("Звери/")).size(), 8);
    QCOMPARE(added.size(), 8 + 2); // and the folder, and menu.txt as it is now
}

// A named file that is not what it claims: the question spoken, the task without its picture,
// each told with the task and the reason; the rest of the lesson is made.
void TestLessonBuild::fileThatCannotBeTaken_data()
{
    QTest::addColumn<QString>("sound");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("told");
    QTest::addColumn<bool>("hasPicture");
    QTest::newRow("text called .wav") << QStringLiteral("текст.wav") << QString() << QStringLiteral("Звук «текст.wav» не взят:") << false;
    QTest::newRow("silence") << QStringLiteral("тишина.wav") << QString() << QStringLiteral("Звук «тишина.wav» не взят: В звуке одна тишина") << false;
    QTest::newRow("text called .png") << QString() << QStringLiteral("текст.png") << QStringLiteral("Картинка «текст.png» не взята:") << false;
    QTest::newRow("both bad, picture good") << QStringLiteral("текст.wav") << QStringLiteral("фото.jpg") << QStringLiteral("Вопрос озвучен синтезатором речи.") << true;
}

void TestLessonBuild::fileThatCannotBeTaken()
{
    QFETCH(QString, sound);
    QFETCH(QString, picture);
    QFETCH(QString, told);
    QFETCH(bool, hasPicture);
    fixture::writeBytes(file(QStringLiteral("текст.wav")), "not a sound at all\r\n");
    fixture::writeBytes(file(QStringLiteral("текст.png")), "not a picture at all\r\n");
    QVERIFY(tones::writeFile(file(QStringLiteral("тишина.wav")), tones::monoWav(QVector<qint16>(44100, 0))));
    LessonBuild build(m_base,
                      {task({QStringLiteral("кот")}), task({QStringLiteral("Кто мычит?"), QStringLiteral("корова")},
                                                         sound.isEmpty() ? QString() : file(sound), picture.isEmpty() ? QString() : file(picture))},
                      SpeechVoice());
    QCOMPARE(build.notes().size(), 1);
    QCOMPARE(build.notes().first().task, 2);
    QCOMPARE(build.notes().first().origin, QStringLiteral("строка корова"));
    QVERIFY2(build.notes().first().text.contains(told), qPrintable(build.notes().first().text));
    build.commit(QStringLiteral("Звери"));
    QVERIFY(std::abs(loudnessOf(lessonFile(QStringLiteral("2.wav"))).integrated - targetLoudness) < 1.0);
    QCOMPARE(QFileInfo::exists(lessonFile(QStringLiteral("2.bmp"))), hasPicture);
}

// Cancelled at any call of the progress, refused before any work, failed, thrown away, or never
// committed: the base folder is as it was, no hidden folder left.
void TestLessonBuild::nothingLeftBehind_data()
{
    QTest::addColumn<int>("tasks");
    QTest::addColumn<int>("stopAtCall"); // 0: never
    QTest::addColumn<QString>("unwritable");
    QTest::addColumn<int>("after"); // 0 discard, 1 drop uncommitted
    QTest::addColumn<QString>("message");
    QTest::newRow("cancelled while speaking") << 6 << 1 << QString() << 0 << Cancelled().message();
    QTest::newRow("cancelled while levelling") << 6 << 7 << QString() << 0 << Cancelled().message();
    QTest::newRow("no task") << 0 << 0 << QString() << 0 << QStringLiteral("Ни одна строка не стала заданием");
    QTest::newRow("36 tasks") << 36 << 0 << QString() << 0 << QStringLiteral("35");
    QTest::newRow("a letter the files cannot hold") << 3 << 0 << QStringLiteral("😀") << 0 << QStringLiteral("U+1F600");
    QTest::newRow("thrown away") << 3 << 0 << QString() << 0 << QString();
    QTest::newRow("never committed") << 3 << 0 << QString() << 1 << QString();
}

void TestLessonBuild::nothingLeftBehind()
{
    QFETCH(int, tasks);
    QFETCH(int, stopAtCall);
    QFETCH(QString, unwritable);
    QFETCH(int, after);
    QFETCH(QString, message);
    QList<NewTask> list;
    for (int n = 1; n <= tasks; ++n)
        list.append(task({QStringLiteral("слово%1%2").arg(n).arg(n == 2 ? unwritable : QString())}, {},
                         n % 2 ? file(QStringLiteral("фото.jpg")) : QString()));
    const QStringList before = fixture::listing(m_base);
    int calls = 0;
    try {
        LessonBuild build(m_base, list, SpeechVoice(), [&](int, int) { return ++calls != stopAtCall; });
        QVERIFY2(message.isEmpty(), "the build went ahead");
        QVERIFY(QFileInfo::exists(build.scratchPath()));
        if (after == 0) {
            build.discard();
            QVERIFY(!build.pending());
            QCOMPARE(fixture::listing(m_base), before);
        }
    } catch (const AppError &e) {
        QVERIFY2(e.message().contains(message), qPrintable(e.message()));
        QVERIFY(!message.isEmpty());
    }
    QCOMPARE(fixture::listing(m_base), before);
}

// The voice and pace chosen for one base folder are kept for it alone, in the teacher's
// settings, and the lesson's questions are spoken in them.
void TestLessonBuild::voiceAndPaceOfTheBase()
{
    const QString other = file(QStringLiteral("другая"));
    QDir().mkpath(other);
    QCOMPARE(speechVoiceFor(m_base), SpeechVoice());
    QList<VoiceOption> voices = russianVoices();
    QVERIFY(!voices.isEmpty());
    QCOMPARE(voices.first().id, QStringLiteral("ru"));
    const QList<VoiceOption> variants = voiceVariants();
    QVERIFY(variants.size() > 2);
    QCOMPARE(variants.first().id, QString());
    QVERIFY(std::any_of(variants.begin(), variants.end(), [](const VoiceOption &v) { return v.id == QLatin1String("f2"); }));

    const SpeechVoice slow{QStringLiteral("ru"), QStringLiteral("f2"), 100};
    const QStringList baseBefore = fixture::listing(m_base);
    rememberSpeechVoice(m_base, slow);
    QCOMPARE(speechVoiceFor(m_base), slow);
    QCOMPARE(speechVoiceFor(other), SpeechVoice());
    QCOMPARE(fixture::listing(m_base), baseBefore);

    const QString sentence = QStringLiteral("Кто живёт в лесу и любит мёд?");
    const MonoSound usual = speak(sentence, SpeechVoice());
    const MonoSound chosen = speak(sentence, speechVoiceFor(m_base));
    QVERIFY2(chosen.seconds() > usual.seconds() * 1.4, qPrintable(QStringLiteral("%1 s, %2 s").arg(chosen.seconds()).arg(usual.seconds())));
    QVERIFY(speak(sentence, SpeechVoice{QStringLiteral("ru"), QStringLiteral("f2"), SpeechVoice::usual}).samples != usual.samples);

    LessonBuild build(m_base, {task({sentence, QStringLiteral("медведь")})}, speechVoiceFor(m_base));
    build.commit(QStringLiteral("Звери"));
    const std::optional<wav::Sound> made = wav::decode(lessonFile(QStringLiteral("1.wav")));
    QVERIFY(made);
    QVERIFY2(made->samples.size() > usual.samples.size() * 1.3, "the lesson's question is not spoken at the base folder's pace");
}

QTEST_MAIN(TestLessonBuild)
#include "tst_lessonbuild.moc"
