// Lessons as they arrive from other machines, through the real window: UTF-8 files and folder
// names in a Windows code page, lines of many megabytes, and pictures cut short.
#include "windowfixture.h"

#include "platform/ioerror.h"
#include "quiz/controls/imagebox.h"
#include "quiz/controls/listbox.h"
#include "quiz/controls/stringgrid.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>

#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Sanitizers slow everything down several times; the limits are for the real program.
#if defined(__SANITIZE_ADDRESS__)
constexpr qint64 secondMs = 6000;
#else
constexpr qint64 secondMs = 1000;
#endif

qint64 residentBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
    return 0;
}

// The processor time this process has used: what a step costs, whatever else the machine runs.
qint64 cpuMs()
{
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1'000'000;
}

// Runs a step and fails the test when it cost a second or more.
#define QUICK(step, what)                                                                        \
    do {                                                                                         \
        const qint64 start = cpuMs();                                                            \
        step;                                                                                    \
        const qint64 ms = cpuMs() - start;                                                       \
        QVERIFY2(ms < secondMs, qPrintable(QStringLiteral("%1: %2 ms").arg(QLatin1String(what)).arg(ms))); \
    } while (false)

void writeRaw(const QByteArray &path, const QByteArray &bytes)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
    ::close(fd);
}

// A 24-bit picture as the BMP writer stores it.
QByteArray bmpBytes(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB888);
    picture.fill(Qt::green);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "BMP");
    return bytes;
}

} // namespace

class TestLessonFiles : public QObject
{
    Q_OBJECT

private slots:
    void utf8FilesAndWindowsNames();
    void longLinesStayQuick();
    void cutPictureIsNotShown_data();
    void cutPictureIsNotShown();
    void skippedPixelsShowTheFirstColour();
};

// A menu written on Linux (UTF-8 with the mark) names a folder unpacked from a Windows archive
// (its name in Windows-1251 bytes), whose task files are UTF-8 without the mark.
void TestLessonFiles::utf8FilesAndWindowsNames()
{
    WindowFixture f;
    const QByteArray base = QFile::encodeName(f.base.path());
    writeRaw(base + "/menu.txt", "\xEF\xBB\xBF" + QStringLiteral("Животные\r\n").toUtf8());
    const QByteArray folder = base + "/\xC6\xE8\xE2\xEE\xF2\xED\xFB\xE5";
    QVERIFY(::mkdir(folder.constData(), 0755) == 0);
    writeRaw(folder + "/1.txt", QStringLiteral("вопрос\r\nкошка\r\n").toUtf8());
    writeRaw(folder + "/2.TXT", "\xF1\xEE\xE1\xE0\xEA\xE0"); // Windows-1251 beside it

    TForm1 &form = f.open();
    f.load();
    QCOMPARE(form.ListBox1->item(0)->text(), QStringLiteral("Животные"));
    f.selectLesson(0);
    QTest::mouseClick(form.Button5, Qt::LeftButton);
    QCOMPARE(form.SG1->Cells(0, 0), QStringLiteral("кошка"));
    QCOMPARE(form.SG1->Cells(1, 0), QStringLiteral("собака"));
    QVERIFY2(form.Label3->text().endsWith(QStringLiteral("Животные")), qPrintable(form.Label3->text()));
    // QTemporaryDir cannot remove what it cannot name.
    ::unlink(folder + "/1.txt");
    ::unlink(folder + "/2.TXT");
    ::rmdir(folder.constData());
}

// A menu with a 10 MB line and a task file that is one 50 MB line: each step and each repaint
// stays under a second, memory stays within a few times the files, the screen shows the start of
// the text, and the long menu line names no folder.
void TestLessonFiles::longLinesStayQuick()
{
    WindowFixture f;
    const QString longName = QString(10'000'000, QChar(0x416));
    writeLines(f.path("menu.txt"), {longName, QStringLiteral("Урок")});
    const QByteArray answer(50'000'000, 'x');
    writeBytes(f.path(QStringLiteral("Урок/1.txt")), answer);
    const qint64 filesBytes = 60'000'000;

    TForm1 &form = f.open();
    const qint64 before = residentBytes();
    QUICK(f.load();, "load");
    QCOMPARE(form.ListBox1->count(), 2);
    QVERIFY(form.ListBox1->item(0)->text().size() <= 300);
    QUICK(form.grab();, "repaint with the menu");

    f.selectLesson(0);
    QUICK(QTest::mouseClick(form.Button5, Qt::LeftButton);, "show task, long menu line");
    QVERIFY(!form.SG1->isVisible()); // no folder, no tasks
    QVERIFY(form.Label3->text().size() <= 300);

    f.selectLesson(1);
    QUICK(QTest::mouseClick(form.Button5, Qt::LeftButton);, "show task, long answer");
    QVERIFY(form.SG1->isVisible());
    QVERIFY(form.SG1->Cells(0, 0).size() <= 300);
    QVERIFY(form.SG1->Cells(0, 0).startsWith(QStringLiteral("xxxx")));
    for (int i = 0; i < 3; ++i)
        QUICK(form.grab();, "repaint with the grid");
    const qint64 grown = residentBytes() - before;
    QVERIFY2(grown < 5 * filesBytes, qPrintable(QString::number(grown / 1'000'000) + " MB"));
}

void TestLessonFiles::cutPictureIsNotShown_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("shown");
    const QByteArray whole = bmpBytes(120, 90);
    QTest::newRow("whole") << whole << true;
    QTest::newRow("cut to 40 %") << whole.left(whole.size() * 4 / 10) << false;
    QTest::newRow("last byte missing") << whole.chopped(1) << false;
    QTest::newRow("header cut") << whole.left(30) << false;
    QByteArray huge = whole;
    huge[18] = '\x60', huge[19] = '\xEA', huge[22] = '\x60', huge[23] = '\xEA'; // 60 000 x 60 000
    QTest::newRow("header claims 60 000 x 60 000") << huge << false;
    QTest::newRow("not a picture") << QByteArray("BMnot a picture") << false;
    // The extension says what the file is: a GIF picture under a bitmap's name is not read as GIF.
    const char gif[] = "GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00"
                       ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;";
    QTest::newRow("a GIF picture") << QByteArray(gif, sizeof gif - 1) << false;
}

void TestLessonFiles::cutPictureIsNotShown()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, shown);
    QTemporaryDir dir;
    writeBytes(dir.filePath("1.bmp"), bytes);
    TImage image;
    try {
        image.loadFromFile(dir.filePath("1.bmp"));
        QVERIFY(shown);
        QCOMPARE(image.picture().size(), QSize(120, 90));
    } catch (const AppError &error) {
        QVERIFY(!shown);
        QCOMPARE(error.message(), QStringLiteral("Bitmap image is not valid"));
    }
}

// A run-length bitmap may end before its last pixel or jump over some: those show as its first
// colour, the same every time, not as whatever memory held before.
void TestLessonFiles::skippedPixelsShowTheFirstColour()
{
    const int side = 64;
    QByteArray palette;
    for (int i = 0; i < 256; ++i)
        palette += QByteArray(3, char(255 - i)) + '\0'; // index 0 white
    const QByteArray runs("\x04\x10\x00\x02\x05\x03\x02\x20\x00\x01", 10); // 4 pixels, a jump, 2 pixels, the end
    const qint32 offset = 14 + 40 + palette.size();
    QByteArray bytes("BM");
    auto put = [&bytes](qint64 v, int n) {
        for (int i = 0; i < n; ++i)
            bytes += char((v >> (8 * i)) & 0xff);
    };
    put(offset + runs.size(), 4), put(0, 4), put(offset, 4);
    put(40, 4), put(side, 4), put(side, 4), put(1, 2), put(8, 2), put(1, 4) /* RLE8 */, put(runs.size(), 4);
    put(0, 4), put(0, 4), put(256, 4), put(0, 4);
    bytes += palette + runs;
    QTemporaryDir dir;
    writeBytes(dir.filePath("1.bmp"), bytes);
    for (int round = 0; round < 20; ++round) {
        // Memory freed just before holds anything but the first colour.
        QByteArray junk(side * side * 4, '\x5a');
        junk.clear();
        TImage image;
        image.loadFromFile(dir.filePath("1.bmp"));
        const QImage shown = image.picture().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.size(), QSize(side, side));
        int white = 0;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                white += shown.pixel(x, y) == qRgb(255, 255, 255);
        QCOMPARE(white, side * side - 6);
    }
}

QTEST_MAIN(TestLessonFiles)
#include "tst_lessonfiles.moc"
