// The text reader and writer against byte fixtures: line ends, Ctrl-Z, blank lines, the code page.
#include "platform/ioerror.h"
#include "platform/textfile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Checks how bytes on disk become lines of text and go back. For a table-driven test, the matching
// _data method fills rows whose columns QFETCH then reads by the same name and type. splitLines,
// decode and encode get bytes or text in memory, while the file tests write into a temporary
// folder of their own, close the file and read it back through readLines or readHead. No test
// leaves state for another, so each can run alone.
class TestTextFile : public QObject
{
    Q_OBJECT

private slots:
    void splitsLines_data();
    void splitsLines();
    void readsUtf8OrWindows1251_data();
    void readsUtf8OrWindows1251();
    void readsLongLine();
    void roundTripsEveryHighByte();
    void writesUnmappableAsQuestionMark();
    void readsRealFile();
    void missingFileIsFileNotFound();
    void headWithinItsCap_data();
    void headWithinItsCap();
};

// CR is what ends a line; an LF is swallowed only straight after a CR, and Ctrl-Z ends the text
// wherever it stands. Text after the last line end counts as a line, but a line end at the very
// end does not open another one.
void TestTextFile::splitsLines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("empty file") << QByteArray() << QStringList();
    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"};
    QTest::newRow("no line end at the end") << QByteArray("a\r\nb") << QStringList{"a", "b"};
    QTest::newRow("lone CR ends a line") << QByteArray("a\rb\r") << QStringList{"a", "b"};
    QTest::newRow("lone LF stays in the line") << QByteArray("a\nb\r\n") << QStringList{"a\nb"};
    QTest::newRow("LF only file is one line") << QByteArray("A\n\nB\n") << QStringList{"A\n\nB\n"};
    QTest::newRow("blank lines kept") << QByteArray("A\r\n\r\nB\r\n") << QStringList{"A", "", "B"};
    QTest::newRow("ending in a blank line") << QByteArray("A\r\n\r\n") << QStringList{"A", ""};
    QTest::newRow("only a line end") << QByteArray("\r\n") << QStringList{""};
    QTest::newRow("CR then CR LF") << QByteArray("a\r\r\nb") << QStringList{"a", "", "b"};
    // The literal is split after \x1a because a hex escape takes as many hex digits as follow, and
    // c is one.
    QTest::newRow("Ctrl-Z in the middle") << QByteArray("a\r\nb\x1a" "c\r\nd\r\n") << QStringList{"a", "b"};
    QTest::newRow("Ctrl-Z at the end") << QByteArray("a\r\n\x1a") << QStringList{"a"};
    QTest::newRow("Ctrl-Z first") << QByteArray("\x1a" "a\r\n") << QStringList();
    // The CR has already ended the line when Ctrl-Z stops the reading, so the LF behind it adds
    // nothing.
    QTest::newRow("Ctrl-Z between CR and LF") << QByteArray("a\r\x1a\n") << QStringList{"a"};
    QTest::newRow("Cyrillic") << QByteArray("\xea\xee\xf2\r\n\xf1\xee\xe1\xe0\xea\xe0")
                              << QStringList{QStringLiteral("кот"), QStringLiteral("собака")};
}

void TestTextFile::splitsLines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    QCOMPARE(textfile::splitLines(bytes), lines);
}

// Lessons made on Linux desktops are UTF-8; real Windows-1251 Russian text is practically never
// well-formed UTF-8, short words included.
void TestTextFile::readsUtf8OrWindows1251_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");

    const QByteArray cat = QStringLiteral("кошка").toUtf8();
    const QByteArray mark = "\xEF\xBB\xBF";
    QTest::newRow("UTF-8 with the mark") << mark + cat + "\r\n" << QStringList{"кошка"};
    QTest::newRow("UTF-8 without the mark") << "cat\r\n" + cat << QStringList{"cat", "кошка"};
    QTest::newRow("the mark, ASCII only") << mark + "cat\r\n" << QStringList{"cat"};
    // The mark settles the encoding, so a broken sequence becomes U+FFFD instead of sending the
    // text back to Windows-1251, where 0xEA would be к.
    QTest::newRow("the mark, broken UTF-8 after it") << mark + "a\xEA" << QStringList{QStringLiteral("a\uFFFD")};
    QTest::newRow("the mark alone") << mark << QStringList();
    // One encoding is chosen for the whole text: the second line is not UTF-8, so the UTF-8 bytes
    // of the first are expected as Windows-1251 too, which is what decode gives.
    QTest::newRow("UTF-8 on the first line, Windows-1251 on the second")
        << cat + "\r\n\xEA\xEE\xF2" << QStringList{textfile::decode(cat), "кот"};
    QTest::newRow("UTF-8 beyond the Ctrl-Z does not count") << QByteArray("\xEA\x1A") + cat << QStringList{"к"};
    QTest::newRow("UTF-8 before the Ctrl-Z, junk after it") << cat + "\x1A\xEA" << QStringList{"кошка"};
    QTest::newRow("Windows-1251 word") << QByteArray("\xEA\xEE\xF8\xEA\xE0") << QStringList{"кошка"};
    QTest::newRow("Windows-1251 short words") << QByteArray("\xE4\xE0 \xDF \xB8\xE6 \xC4\xCE\xCC\r\n\xE2")
                                              << QStringList{"да Я ёж ДОМ", "в"};
    QTest::newRow("Windows-1251 capitals") << QByteArray("\xC6\xE8\xE2\xEE\xF2\xED\xFB\xE5") << QStringList{"Животные"};
    // 0xC0 0xAF would be a two-byte spelling of '/', which UTF-8 forbids, so the bytes are read
    // one by one.
    QTest::newRow("overlong form is not UTF-8") << QByteArray("\xC0\xAF") << QStringList{"АЇ"};
    QTest::newRow("encoded surrogate is not UTF-8") << QByteArray("\xED\xA0\x80") << QStringList{QStringLiteral("н\u00A0Ђ")};
}

void TestTextFile::readsUtf8OrWindows1251()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    QCOMPARE(textfile::splitLines(bytes), lines);
}

void TestTextFile::readsLongLine()
{
    // 1 << 20 is 1048576 bytes, so a fixed line buffer would show up here as a cut or split first
    // line.
    const QByteArray line(1 << 20, 'x');
    const QStringList lines = textfile::splitLines(line + "\r\nend");
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.first().size(), line.size());
}

// Decoding and then encoding must give back the same 128 bytes, also for 0x98, which Windows-1251
// leaves unassigned; otherwise reading a file and writing it again would change it.
void TestTextFile::roundTripsEveryHighByte()
{
    QByteArray all;
    for (int b = 0x80; b <= 0xff; ++b)
        all.append(char(b));
    const QString text = textfile::decode(all);
    QCOMPARE(text.size(), 128);
    QCOMPARE(textfile::encode(text), all);
    // The round trip would pass with any one-to-one table, so two known letters pin the real one.
    QCOMPARE(textfile::decode("\xb8\xa8"), QStringLiteral("ёЁ"));
}

void TestTextFile::writesUnmappableAsQuestionMark()
{
    // The emoji is two UTF-16 units but gives a single question mark, and encodeLine adds the CR
    // LF.
    QCOMPARE(textfile::encodeLine(QStringLiteral("Zoë 😀 漢-Ж")), QByteArray("Zo? ? ?-\xc6\r\n"));
    // A substitute of 0x1A would end the text at that point when it is read back.
    QVERIFY(!textfile::encode(QStringLiteral("😀漢")).contains(textfile::ctrlZ));
}

void TestTextFile::readsRealFile()
{
    QTemporaryDir dir;
    QFile file(dir.filePath("Menu.TXT"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("\xd3\xf0\xee\xea 1\r\n\r\nLesson2\r\n");
    file.close();
    // Letter case of the name does not matter.
    QCOMPARE(textfile::readLines(dir.filePath("menu.txt")), (QStringList{QStringLiteral("Урок 1"), "", "Lesson2"}));
}

void TestTextFile::missingFileIsFileNotFound()
{
    QTemporaryDir dir;
    try {
        textfile::readLines(dir.filePath("nothing.txt"));
        QFAIL("no error");
    } catch (const InOutError &e) {
        QCOMPARE(e.code(), 2);
        QCOMPARE(e.message(), QStringLiteral("File not found"));
    }
}

// The start of a file costs its cap at most, whatever the file's size (a sparse 8 GB file here);
// a file no larger than the cap is read whole.
void TestTextFile::headWithinItsCap_data()
{
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<qint64>("grownTo"); // 0: as written
    QTest::addColumn<qint64>("cap");
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("whole");

    QTest::newRow("smaller than the cap") << QByteArray("a\r\nb\r\n") << qint64(0) << qint64(64) << QByteArray("a\r\nb\r\n") << qint64(6) << true;
    QTest::newRow("exactly the cap") << QByteArray("abcd") << qint64(0) << qint64(4) << QByteArray("abcd") << qint64(4) << true;
    QTest::newRow("one byte more") << QByteArray("abcde") << qint64(0) << qint64(4) << QByteArray("abcd") << qint64(5) << false;
    QTest::newRow("empty") << QByteArray() << qint64(0) << qint64(4) << QByteArray() << qint64(0) << true;
    // The head is the 7 written bytes and 65529 zeros from the grown part. The cast to qint64
    // comes before the shift because 8 << 30 does not fit a 32-bit int.
    QTest::newRow("8 GB, sparse") << QByteArray("first\r\n") << (qint64(8) << 30) << qint64(65536)
                                  << QByteArray("first\r\n") + QByteArray(65536 - 7, '\0') << (qint64(8) << 30) << false;
}

void TestTextFile::headWithinItsCap()
{
    QFETCH(QByteArray, written);
    QFETCH(qint64, grownTo);
    QFETCH(qint64, cap);
    QFETCH(QByteArray, head);
    QFETCH(qint64, size);
    QFETCH(bool, whole);
    QTemporaryDir dir;
    QFile file(dir.filePath("3.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(written);
    if (grownTo)
        QVERIFY(file.resize(grownTo));
    file.close();
    const textfile::Head got = textfile::readHead(dir.filePath("3.TXT"), cap);
    QCOMPARE(got.bytes, head);
    QCOMPARE(got.size, size);
    QCOMPARE(got.whole(), whole);
}

QTEST_GUILESS_MAIN(TestTextFile)
#include "tst_textfile.moc"
