// The code-page tables against the system's own converters, which they replace: every byte of
// both code pages reads the same, and every character writes to the same Windows-1251 byte.
#include "platform/codepage.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>

// Runs the codepage functions over all 256 byte values and over the characters U+0001 to U+FFFF,
// with Qt's QStringDecoder and QStringEncoder as the reference. The two exhaustive tests depend on
// Qt knowing both code pages by name. The row test then fixes what toWindows1251() does with whole
// strings, where surrogate pairs and left-out characters change the length.
class TestCodePage : public QObject
{
    Q_OBJECT

private slots:
    void readsEveryByteAsTheConverterDoes_data();
    void readsEveryByteAsTheConverterDoes();
    void writesEveryCharacterAsTheConverterDoes();
    void writesText_data();
    void writesText();
};

void TestCodePage::readsEveryByteAsTheConverterDoes_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("Windows-1251") << QByteArray("windows-1251");
    QTest::newRow("DOS 866") << QByteArray("IBM866");
}

void TestCodePage::readsEveryByteAsTheConverterDoes()
{
    QFETCH(QByteArray, name);
    // Stateless makes each decode() call stand alone, which the loop needs because it hands over
    // one byte at a time.
    QStringDecoder converter(name.constData(), QStringDecoder::Flag::Stateless);
    QVERIFY(converter.isValid());
    const auto ours = name == "IBM866" ? codepage::fromDos866 : codepage::fromWindows1251;
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    // All bytes are converted in one call, so the character at index b must come from byte b. The
    // size check comes first because the loop indexes by that.
    const QString text = ours(all);
    QCOMPARE(text.size(), 256);
    for (int b = 0; b < 256; ++b) {
        // The converter's DOS 866 swaps three control codes (IBM's order); here they stay ASCII.
        if (name == "IBM866" && (b == 0x1A || b == 0x1C || b == 0x7F)) {
            QCOMPARE(text.at(b).unicode(), char16_t(b));
            continue;
        }
        const char byte = char(b);
        const QString expected = converter.decode(QByteArrayView(&byte, 1));
        QCOMPARE(text.at(b), expected.at(0));
    }
    // Known words check the tables without the converter. In DOS 866 the small letters lie in two
    // separate ranges, as \xa8 and \xe2 show, and ё lies apart from the others in both pages.
    QCOMPARE(codepage::fromWindows1251("\xc6\xe8\xe2\xee\xf2\xed\xfb\xe5 \xb8\xa8"), QStringLiteral("Животные ёЁ"));
    QCOMPARE(codepage::fromDos866("\x86\xa8\xa2\xae\xe2\xad\xeb\xa5 \xf1\xf0"), QStringLiteral("Животные ёЁ"));
}

void TestCodePage::writesEveryCharacterAsTheConverterDoes()
{
    // The converter writes Ctrl-Z for a character it has no byte for, and nothing at all for
    // an invisible formatting one.
    int mismatches = 0;
    // Surrogates are skipped because they are not characters on their own. Characters above U+FFFF
    // are left to the emoji row of writesText.
    for (char32_t c = 1; c < 0x10000; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        // A new encoder for each character keeps any state from reaching the next one.
        QStringEncoder converter("windows-1251");
        const QByteArray bytes = converter.encode(QString::fromUcs4(&c, 1));
        // The byte value, or -1 for none. Ж gives the single byte C6, so 198; 漢 gives 1A without
        // being U+001A, so -1; U+001A itself gives 26.
        const int expected = bytes.size() == 1 && (bytes.at(0) != 0x1A || c == 0x1A) ? uchar(bytes.at(0)) : -1;
        const bool invisible = bytes.isEmpty();
        if (codepage::windows1251Byte(c) != expected || codepage::isInvisibleFormat(c) != invisible) {
            // Only the first nine differences are printed, but all are counted, so a shifted table
            // does not flood the log.
            if (++mismatches < 10)
                qWarning("U+%04X: %d here, %d from the converter", uint(c), codepage::windows1251Byte(c), expected);
        }
    }
    QCOMPARE(mismatches, 0);
}

void TestCodePage::writesText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("Russian") << QStringLiteral("Ёжик-20") << QByteArray("\xa8\xe6\xe8\xea-20");
    // The emoji is two UTF-16 units but one character, so it must give one question mark, not two.
    QTest::newRow("no byte: a question mark each") << QStringLiteral("Zoë 😀 漢") << QByteArray("Zo? ? ?");
    QTest::newRow("invisible: left out") << QStringLiteral("А\u200bБ\ufeff") << QByteArray("\xc0\xc1");
    QTest::newRow("a lone surrogate") << QString(QChar(0xD800)) << QByteArray("?");
    QTest::newRow("the unused byte comes back") << QString(QChar(0x0098)) << QByteArray("\x98");
}

void TestCodePage::writesText()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(codepage::toWindows1251(text), bytes);
}

QTEST_GUILESS_MAIN(TestCodePage)
#include "tst_codepage.moc"
