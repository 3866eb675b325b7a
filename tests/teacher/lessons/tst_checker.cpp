// The lesson checker on base folders built here, each broken in one place: exactly the expected
// findings (severity, lesson, task, a word of the text), and none at all for the clean one.
#include "basefixture.h"
#include "teacher/editor/loudness/ebur128lib.h"
#include "teacher/lessons/checker.h"

#include <QTest>

#include <cmath>
#include <functional>

using Change = std::function<void(const QString &base)>;
// Makes the function type known to QVariant, which Qt Test needs before it can hold a Change in a
// column of the data table and give it back through QFETCH.
Q_DECLARE_METATYPE(Change)

namespace {

QString in(const QString &base, const QString &relative)
{
    return QDir(base).filePath(relative);
}

// QFile::remove also fails when the file is not there, so a misspelt name in a row stops the whole
// run here instead of checking a base that was never broken.
void removeFile(const QString &path)
{
    if (!QFile::remove(path))
        qFatal("cannot remove %s", qPrintable(path));
}

// "E|Урок|3" for an error about task 3 of "Урок"; "-" for the base folder or no task.
QString place(const check::Finding &f)
{
    // Whatever is neither an error nor a warning comes out as "I", so a further severity would be
    // taken for information here.
    const char *kind = f.severity == check::Severity::Error ? "E" : f.severity == check::Severity::Warning ? "W" : "I";
    // A negative lessonRow marks a finding about the base folder itself, and a task of 0 or less
    // one about no single task. The three texts go in through one arg() call, so a "%1" inside a
    // lesson's name would stay as it is.
    return QStringLiteral("%1|%2|%3").arg(QLatin1String(kind), f.lessonRow < 0 ? QStringLiteral("-") : f.lesson,
                                          f.task > 0 ? QString::number(f.task) : QStringLiteral("-"));
}

// The clean lesson's questions are 60 ms of tone at half of full scale; five are spoilt: 2 far
// too quiet, 3 with a stretch driven into the ceiling, 4 silent, 5 after 2 s of silence, 6 six
// seconds long.
void plantSoundFaults(const QString &base)
{
    const auto task = [&base](int n) { return in(base, QStringLiteral("Урок/%1.wav").arg(n)); };
    // The measure for the other plants: the louder, silent and delayed sounds are all built from
    // these samples or their count, so each differs from a usual question in one respect only.
    const QVector<qint16> usual = tones::toneSamples(440, 60, 0.5);
    QVector<qint16> clipped = usual;
    // An amplitude of 2.0 is twice full scale. The 10 ms stretch is laid over the 60 ms tone from
    // one third on, about 20 ms to 30 ms, so it ends well inside the buffer; a longer one must
    // still fit, because std::copy checks no bounds.
    const QVector<qint16> overdriven = tones::toneSamples(440, 10, 2.0);
    std::copy(overdriven.begin(), overdriven.end(), clipped.begin() + clipped.size() / 3);
    // Dividing the amplitude by 10^1.5 lowers it by 20 × 1.5 = 30 dB, from 0.5 to about 0.016. The
    // row in findings_data() expects exactly this "30 дБ", so the two must change together.
    fixture::writeBytes(task(2), tones::monoWav(tones::toneSamples(440, 60, 0.5 / std::pow(10.0, 1.5))));
    fixture::writeBytes(task(3), tones::monoWav(clipped));
    fixture::writeBytes(task(4), tones::monoWav(QVector<qint16>(usual.size(), 0)));
    // The silence is put before the usual tone, so the sound itself is as loud as the others and
    // only its late start can be reported.
    fixture::writeBytes(task(5), tones::monoWav(QVector<qint16>(tones::kRate * 2, 0) + usual));
    fixture::writeBytes(task(6), tones::monoWav(tones::toneSamples(440, 6000, 0.5)));
}

} // namespace

// Tests the checker from outside: each test builds a fresh base in a temporary folder, spoils it,
// runs the check and compares what was found. The table-driven test goes through checkBase() for a
// whole base; the others call checkLesson() for the one lesson "Урок" and look at its task
// entries, its advice and its behaviour without the loudness library.
class TestChecker : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test pairs this with findings() by the "_data" ending and runs it first; findings() then
    // runs once per row.
    void findings_data();
    void findings();
    void lessonTableShowsWhatThePupilGets();
    void soundFixesSayWhatToPress();
    void soundUncheckedWithoutTheMeter();
};

void TestChecker::findings_data()
{
    // The column names must be the variable names that findings() gives to QFETCH, and the types
    // must agree too.
    QTest::addColumn<Change>("change");
    // Each expected finding: its place, then a word its text holds.
    QTest::addColumn<QStringList>("expected");

    const QString lesson = QStringLiteral("Урок");
    // The row functions capture this by value, because they are stored in the table and run only
    // after this function has returned; a reference would then point to nothing.
    auto task = [](const QString &base, const QString &file) { return in(base, QStringLiteral("Урок/") + file); };

    // Guards all other rows: if the untouched base gave a finding of its own, no row could show
    // that its finding comes from its one change.
    QTest::newRow("clean") << Change([](const QString &) {}) << QStringList{};
    // The folder on disk is "Уроки/Второй" while the menu says "уроки\ВТОРОЙ"; both must be taken
    // for the same lesson, without even a note.
    QTest::newRow("menu line in other letter case, backslash path") << Change([](const QString &base) {
        fixture::writeLesson(base, QStringLiteral("Уроки/Второй"), 10);
        fixture::writeLines(in(base, QStringLiteral("menu.txt")), {QStringLiteral("урок"), QStringLiteral("уроки\\ВТОРОЙ")});
    }) << QStringList{};
    QTest::newRow("menu line naming no folder") << Change([](const QString &base) {
        fixture::writeLines(in(base, QStringLiteral("menu.txt")), {QStringLiteral("Урок"), QStringLiteral("Нет такого")});
    }) << QStringList{QStringLiteral("E|Нет такого|-"), QStringLiteral("не называет")};
    // Without CR LF the file is not split at all: both names and their line ends form one menu
    // line, which is why the expected place has line breaks in it and there is one finding, not
    // two.
    QTest::newRow("menu with LF line ends") << Change([](const QString &base) {
        fixture::writeLesson(base, QStringLiteral("Два"), 10);
        fixture::writeBytes(in(base, QStringLiteral("menu.txt")), textfile::encode(QStringLiteral("Урок\nДва\n")));
    }) << QStringList{QStringLiteral("E|Урок\nДва\n|-"), QStringLiteral("CR LF")};
    QTest::newRow("empty menu.txt") << Change([](const QString &base) {
        fixture::writeBytes(in(base, QStringLiteral("menu.txt")), {});
    }) << QStringList{QStringLiteral("E|-|-"), QStringLiteral("menu.txt пуст")};
    QTest::newRow("no menu.txt") << Change([](const QString &base) { removeFile(in(base, QStringLiteral("menu.txt"))); })
                                 << QStringList{QStringLiteral("E|-|-"), QStringLiteral("Нет файла menu.txt")};
    QTest::newRow("lesson without 1.txt") << Change([task](const QString &base) { removeFile(task(base, QStringLiteral("1.txt"))); })
                                          << QStringList{QStringLiteral("E|Урок|-"), QStringLiteral("1.txt")};
    // Two findings in this order: the lesson counts as 4 tasks, since counting stops at the gap,
    // and the gap itself is reported at task 5 with the files after it that are left out.
    QTest::newRow("gap in the numbering") << Change([task](const QString &base) { removeFile(task(base, QStringLiteral("5.txt"))); })
                                          << QStringList{QStringLiteral("I|Урок|-"), QStringLiteral("4 задания"),
                                                         QStringLiteral("W|Урок|5"), QStringLiteral("6, 7, 8, 9, 10")};
    // Tasks 11 to 37 join the ten of the clean lesson, so exactly two lie beyond 35, and the
    // warning has to name both.
    QTest::newRow("more than 35 tasks") << Change([](const QString &base) {
        for (int n = 11; n <= 37; ++n)
            fixture::writeTask(in(base, QStringLiteral("Урок")), n);
    }) << QStringList{QStringLiteral("W|Урок|-"), QStringLiteral("36, 37")};
    // The last line of a task file is its answer, so the empty third line would take the place of
    // "слово3".
    QTest::newRow("trailing blank line") << Change([task](const QString &base) {
        fixture::writeLines(task(base, QStringLiteral("3.txt")), {QStringLiteral("вопрос"), QStringLiteral("слово3"), QString()});
    }) << QStringList{QStringLiteral("E|Урок|3"), QStringLiteral("пустую строку")};
    QTest::newRow("empty task file") << Change([task](const QString &base) { fixture::writeBytes(task(base, QStringLiteral("3.txt")), {}); })
                                     << QStringList{QStringLiteral("E|Урок|3"), QStringLiteral("пуст")};
    // The answer differs from that of task 2 in its capital letter and the space at the end, yet
    // counts as the same. The finding stands at the later task of the pair.
    QTest::newRow("two tasks with one answer") << Change([task](const QString &base) {
        fixture::writeLines(task(base, QStringLiteral("4.txt")), {QStringLiteral("Слово2 ")});
    }) << QStringList{QStringLiteral("E|Урок|4"), QStringLiteral("2 и 4")};
    QTest::newRow("missing sound") << Change([task](const QString &base) { removeFile(task(base, QStringLiteral("2.wav"))); })
                                   << QStringList{QStringLiteral("E|Урок|2"), QStringLiteral("Нет файла 2.wav")};
    QTest::newRow("empty sound") << Change([task](const QString &base) { fixture::writeBytes(task(base, QStringLiteral("2.wav")), {}); })
                                 << QStringList{QStringLiteral("E|Урок|2"), QStringLiteral("пуст")};
    // A plain WAV header takes 44 bytes, so 30 bytes break off inside it and leave no samples.
    QTest::newRow("sound that does not play") << Change([task](const QString &base) {
        fixture::writeBytes(task(base, QStringLiteral("2.wav")), fixture::smallWav().left(30));
    }) << QStringList{QStringLiteral("E|Урок|2"), QStringLiteral("не проигрывается")};
    QTest::newRow("missing picture") << Change([task](const QString &base) { removeFile(task(base, QStringLiteral("6.bmp"))); })
                                     << QStringList{QStringLiteral("E|Урок|6"), QStringLiteral("Нет файла 6.bmp")};
    // The file begins with the right "BM" signature, so looking at the first two bytes is not
    // enough to catch it.
    QTest::newRow("picture that does not load") << Change([task](const QString &base) {
        fixture::writeBytes(task(base, QStringLiteral("6.bmp")), QByteArray("BM not really a bitmap"));
    }) << QStringList{QStringLiteral("E|Урок|6"), QStringLiteral("не открывается")};
    QTest::newRow("picture far too large") << Change([task](const QString &base) {
        fixture::writePicture(task(base, QStringLiteral("6.bmp")), QSize(3000, 20));
    }) << QStringList{QStringLiteral("W|Урок|6"), QStringLiteral("3000×20")};
    // Only a warning, since the text is still read correctly here. The garbled word is the UTF-8
    // bytes taken one by one as Windows-1251: "к" is D0 BA, which gives "Рє".
    QTest::newRow("task text in UTF-8") << Change([task](const QString &base) {
        fixture::writeBytes(task(base, QStringLiteral("7.txt")), QStringLiteral("кошка\r\n").toUtf8());
    }) << QStringList{QStringLiteral("W|Урок|7"), QStringLiteral("покажет «кошка», но викторина другой версии покажет «РєРѕС€РєР°»")};
    // An error, unlike the UTF-8 row: the first byte, AA, cannot begin a UTF-8 character, so the
    // text cannot be rescued by reading it that way.
    QTest::newRow("task text in another code page") << Change([task](const QString &base) {
        // "кошка" in the DOS Cyrillic code page
        fixture::writeBytes(task(base, QStringLiteral("7.txt")), QByteArray("\xAA\xAE\xE8\xAA\xA0\r\n"));
    }) << QStringList{QStringLiteral("E|Урок|7"), QStringLiteral("не похож")};
    QTest::newRow("no W.wav") << Change([](const QString &base) { removeFile(in(base, QStringLiteral("W.wav"))); })
                              << QStringList{QStringLiteral("E|-|-"), QStringLiteral("W.wav")};
    QTest::newRow("no da.wav") << Change([](const QString &base) { removeFile(in(base, QStringLiteral("da.wav"))); })
                               << QStringList{QStringLiteral("E|-|-"), QStringLiteral("da.wav")};
    QTest::newRow("no net.wav") << Change([](const QString &base) { removeFile(in(base, QStringLiteral("net.wav"))); })
                                << QStringList{QStringLiteral("E|-|-"), QStringLiteral("net.wav")};
    // A folder of that name blocks writing for every user, whereas taking away write permission
    // would not stop a test run as root.
    QTest::newRow("rezultat.txt cannot be written") << Change([](const QString &base) {
        QDir(base).mkdir(QStringLiteral("rezultat.txt"));
    }) << QStringList{QStringLiteral("E|-|-"), QStringLiteral("rezultat.txt")};
    // The exercise still ends with its result line, so only a warning.
    QTest::newRow("otvety.jsonl cannot be written") << Change([](const QString &base) {
        // The capitals show that the name is matched in any letter case, also on a file system
        // that tells the cases apart.
        QDir(base).mkdir(QStringLiteral("OTVETY.JSONL"));
    }) << QStringList{QStringLiteral("W|-|-"), QStringLiteral("otvety.jsonl здесь папка")};
    // Tasks go from the end and with all their files, so the numbering has no gap and nothing is
    // left over; the small count is the only thing to tell, and it is no fault.
    QTest::newRow("fewer than ten tasks") << Change([task](const QString &base) {
        for (int n = 9; n <= 10; ++n)
            for (const char *ext : {".txt", ".wav", ".bmp"})
                removeFile(task(base, QString::number(n) + QLatin1String(ext)));
    }) << QStringList{QStringLiteral("I|Урок|-"), QStringLiteral("8 заданий")};
    // The expected findings follow the task numbers, one for each planted fault, and the unspoilt
    // questions must give none.
    QTest::newRow("one fault of sound in each of five questions") << Change(plantSoundFaults)
        << QStringList{QStringLiteral("W|Урок|2"), QStringLiteral("тише остальных вопросов занятия (на 30 дБ)"),
                       QStringLiteral("W|Урок|3"), QStringLiteral("искажён"),
                       QStringLiteral("W|Урок|4"), QStringLiteral("одна тишина"),
                       QStringLiteral("W|Урок|5"), QStringLiteral("только через 2,0 с тишины"),
                       QStringLiteral("W|Урок|6"), QStringLiteral("длится 6,0 с")};
    // Files no lesson needs, read only as far as the quiz would show them: each is named, with
    // its size, and nothing else about it is guessed.
    QTest::newRow("task text of 8 GB") << Change([task](const QString &base) {
        // The qint64 is needed: 8 << 30 does not fit in an int. The same goes for the other sizes
        // in gigabytes below.
        fixture::grow(task(base, QStringLiteral("3.txt")), qint64(8) << 30);
    }) << QStringList{QStringLiteral("E|Урок|3"), QStringLiteral("Файл 3.txt слишком велик (8 ГБ)")};
    // The text up to the \x1a is a proper question and answer, but the size of the whole file
    // decides, so it is still an error.
    QTest::newRow("large task file, its text ended early") << Change([task](const QString &base) {
        fixture::writeBytes(task(base, QStringLiteral("3.txt")), textfile::encode(QStringLiteral("вопрос\r\nслово3\r\n\x1a")));
        fixture::grow(task(base, QStringLiteral("3.txt")), qint64(100) << 20);
    }) << QStringList{QStringLiteral("E|Урок|3"), QStringLiteral("(100 МБ)")};
    QTest::newRow("menu.txt of 2 GB") << Change([](const QString &base) {
        fixture::grow(in(base, QStringLiteral("menu.txt")), qint64(2) << 30);
    }) << QStringList{QStringLiteral("E|-|-"), QStringLiteral("Файл menu.txt слишком велик (2 ГБ)")};
    // One line over the limit of 1000. Each line names the same sound lesson, so the single
    // expected warning also shows that a repeated lesson is not reported.
    QTest::newRow("menu of more lessons than are checked") << Change([](const QString &base) {
        fixture::writeLines(in(base, QStringLiteral("menu.txt")), QStringList(check::checkedMenuLines + 1, QStringLiteral("Урок")));
    }) << QStringList{QStringLiteral("W|-|-"), QStringLiteral("проверены только первые 1000")};
    QTest::newRow("picture claiming 60000×60000") << Change([task](const QString &base) {
        fixture::writeBytes(task(base, QStringLiteral("6.bmp")), fixture::bitmapClaiming(60000, 60000));
    }) << QStringList{QStringLiteral("E|Урок|6"), QStringLiteral("Картинка 6.bmp размером 60000×60000 слишком велика")};
    // Here the file's size agrees with its header: 54 bytes of header, then 60000 rows of 60000 ×
    // 3 = 180000 bytes, a multiple of 4 that needs no padding. The refusal must therefore come
    // from the dimensions, not from a mismatch.
    QTest::newRow("picture of 60000×60000 as large as it says") << Change([task](const QString &base) {
        fixture::writeBytes(task(base, QStringLiteral("6.bmp")), fixture::bitmapClaiming(60000, 60000).left(54));
        fixture::grow(task(base, QStringLiteral("6.bmp")), 54 + qint64(180000) * 60000);
    }) << QStringList{QStringLiteral("E|Урок|6"), QStringLiteral("60000×60000")};
    QTest::newRow("picture file of 10 GB") << Change([task](const QString &base) {
        fixture::grow(task(base, QStringLiteral("6.bmp")), qint64(10) << 30);
    }) << QStringList{QStringLiteral("E|Урок|6"), QStringLiteral("Файл картинки 6.bmp слишком велик (10 ГБ)")};
    // A size claimed in the header is no fault in itself: the file is short, and no finding is
    // expected. The next row has a file that really is that large.
    QTest::newRow("sound claiming 4 GB, holding a moment") << Change([task](const QString &base) {
        fixture::writeBytes(task(base, QStringLiteral("2.wav")), fixture::wavClaimingFourGigabytes());
    }) << QStringList{};
    QTest::newRow("sound file of 4 GB") << Change([task](const QString &base) {
        fixture::grow(task(base, QStringLiteral("2.wav")), qint64(4) << 30);
    }) << QStringList{QStringLiteral("E|Урок|2"), QStringLiteral("Файл 2.wav слишком велик (4 ГБ)")};
    Q_UNUSED(lesson);
}

void TestChecker::findings()
{
    QFETCH(Change, change);
    QFETCH(QStringList, expected);
    QTemporaryDir dir;
    // The change needs the clean base to be there already, as most rows remove or overwrite its
    // files. Each row gets its own folder, so no damage carries over.
    fixture::writeCleanBase(dir.path());
    change(dir.path());

    const QList<check::Finding> found = check::checkBase(dir.path()).allFindings();
    QStringList places, wanted;
    for (const check::Finding &f : found)
        places.append(place(f));
    // The list alternates place and word: for the gap in the numbering, entries 0 and 2 are the
    // places, 1 and 3 the words looked for in the texts.
    for (qsizetype i = 0; i < expected.size(); i += 2)
        wanted.append(expected.at(i));
    // Compares number and order as well as places, and has to come before the loop: QCOMPARE
    // leaves the test on a difference, so below it each finding i surely has its word at 2 * i +
    // 1.
    QCOMPARE(places, wanted);
    for (qsizetype i = 0; i < found.size(); ++i) {
        const QString text = found.at(i).text();
        QVERIFY2(text.contains(expected.at(2 * i + 1)), qPrintable(text));
        // Whatever the fault, a finding must also tell the teacher what to do about it.
        QVERIFY2(!found.at(i).fix.isEmpty(), qPrintable(text));
    }
}

// The task table's entries: answers as the grid shows them (last line), the files' states.
void TestChecker::lessonTableShowsWhatThePupilGets()
{
    QTemporaryDir dir;
    fixture::writeCleanBase(dir.path());
    const QString lessonDir = in(dir.path(), QStringLiteral("Урок"));
    // Leaves the task under "2.TXT" alone, to show that it is found in other letter case. This
    // relies on a file system where the two names are different files; elsewhere the removal below
    // would take the new file away.
    fixture::writeLines(in(lessonDir, QStringLiteral("2.TXT")), {QStringLiteral("подсказка"), QStringLiteral("собака")});
    removeFile(in(lessonDir, QStringLiteral("2.txt")));
    removeFile(in(lessonDir, QStringLiteral("3.wav")));

    const check::LessonInfo info = check::checkLesson(dir.path(), QStringLiteral("Урок"));
    // Task 2 keeps its place and task 3 stays in the list without its sound. The list counts from
    // 0, so at(1) is task 2 and at(2) is task 3.
    QCOMPARE(info.tasks.size(), 10);
    QCOMPARE(info.tasks.at(1).answer, QStringLiteral("собака"));
    QCOMPARE(info.tasks.at(0).sound, check::FileState::Ok);
    QCOMPARE(info.tasks.at(2).sound, check::FileState::Missing);
    QCOMPARE(info.tasks.at(0).picture, check::FileState::Ok);
    QCOMPARE(info.tasks.at(0).pictureSize, QSize(40, 30));
}

// Each fix of a question's sound names what the teacher presses, in the program's words.
void TestChecker::soundFixesSayWhatToPress()
{
    QTemporaryDir dir;
    fixture::writeCleanBase(dir.path());
    plantSoundFaults(dir.path());
    const QString level = QStringLiteral("«Выровнять громкость»");
    const QString record = QStringLiteral("«Записать»");
    // Questions 2 and 5 hold a good sound that is only too quiet or starts too late, so levelling
    // mends them; the clipped, silent and overlong ones need a new recording.
    const QMap<int, QString> pressed{{2, level}, {3, record}, {4, record}, {5, level}, {6, record}};
    const QList<check::Finding> found = check::checkLesson(dir.path(), QStringLiteral("Урок")).findings;
    QCOMPARE(found.size(), pressed.size());
    for (const check::Finding &f : found) {
        QVERIFY2(f.fix.contains(pressed.value(f.task)) && f.fix.contains(QStringLiteral("«Правка занятий»")), qPrintable(f.fix));
        // The teacher works with questions in the editor, so the text must not speak of the
        // sound's file name.
        QVERIFY2(!f.text().contains(QStringLiteral(".wav")), qPrintable(f.text()));
    }
    // A new sound: any of the three ways of making one.
    QVERIFY(found.at(2).fix.contains(QStringLiteral("«Из файла...»")) && found.at(2).fix.contains(QStringLiteral("«Озвучить текст»")));
}

// Without libebur128 the lesson is checked all the same, and says once that its sound was not.
void TestChecker::soundUncheckedWithoutTheMeter()
{
    QTemporaryDir dir;
    fixture::writeCleanBase(dir.path());
    plantSoundFaults(dir.path());
    // A path that does not exist makes loading the library fail, as on a computer without it. The
    // setting outlives this call, so it must be undone.
    setEbur128LibraryFile(QStringLiteral("/nonexistent/libebur128.so.1"));
    const QList<check::Finding> found = check::checkLesson(dir.path(), QStringLiteral("Урок")).findings;
    // Undone before the first comparison, because a failed QCOMPARE returns at once and would
    // leave the false path set.
    setEbur128LibraryFile(QString());
    // The five planted faults are still in the lesson, yet one note replaces them all: unmeasured
    // sound must be neither blamed nor passed over in silence.
    QCOMPARE(found.size(), 1);
    QCOMPARE(found.first().severity, check::Severity::Information);
    QVERIFY2(found.first().text().contains(QStringLiteral("libebur128-1")), qPrintable(found.first().text()));
}

// Runs the tests on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestChecker)
#include "tst_checker.moc"
