// Russian plural forms after a number, and pupil text made safe to show: control characters and
// direction marks shown by their code, markup escaped where rich text is read.
#include "platform/plaintext.h"
#include "platform/plural.h"

#include <QTest>

// Checks the text helpers against fixed strings: counted and plaintext::visible through tables
// with one row a case, plaintext::html and plaintext::tooltip together in richPlaces. The split
// follows the two kinds of display, since visible leaves markup as typed while the other two must
// escape it.
class TestPlainText : public QObject
{
    Q_OBJECT
private slots:
    void plural_data();
    void plural();
    void visible_data();
    void visible();
    void richPlaces();
};

void TestPlainText::plural_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("text");
    // The last two digits are looked at first: 11 to 14 take the third form, so 112 gives
    // "упражнений". Otherwise the last digit decides: 1 takes the first form, 2 to 4 the second,
    // the rest the third, so 1004 gives "упражнения". A negative number takes the form of its
    // absolute value and keeps its sign.
    const QList<std::pair<int, const char *>> cases{{0, "0 упражнений"},     {1, "1 упражнение"},     {2, "2 упражнения"},
                                                    {4, "4 упражнения"},     {5, "5 упражнений"},     {11, "11 упражнений"},
                                                    {12, "12 упражнений"},   {14, "14 упражнений"},   {21, "21 упражнение"},
                                                    {22, "22 упражнения"},   {25, "25 упражнений"},   {101, "101 упражнение"},
                                                    {111, "111 упражнений"}, {112, "112 упражнений"}, {1004, "1004 упражнения"},
                                                    {-1, "-1 упражнение"}};
    // The expected text doubles as the row name, so a failure shows which number went wrong.
    for (const auto &[n, text] : cases)
        QTest::newRow(text) << n << QString::fromUtf8(text);
}

void TestPlainText::plural()
{
    QFETCH(int, n);
    QFETCH(QString, text);
    QCOMPARE(counted(n, QStringLiteral("упражнение"), QStringLiteral("упражнения"), QStringLiteral("упражнений")), text);
}

void TestPlainText::visible_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain") << QStringLiteral("Алёна Петрова") << QStringLiteral("Алёна Петрова");
    QTest::newRow("markup stays") << QStringLiteral("<b>Петя</b>") << QStringLiteral("<b>Петя</b>");
    QTest::newRow("right-to-left override") << QStringLiteral("Петя\u202Eавс") << QStringLiteral("Петя[U+202E]авс");
    QTest::newRow("isolate") << QStringLiteral("a\u2067b\u2069") << QStringLiteral("a[U+2067]b[U+2069]");
    QTest::newRow("mark") << QStringLiteral("\u200Fx") << QStringLiteral("[U+200F]x");
    QTest::newRow("tab and line end") << QStringLiteral("a\tb\nc\r") << QStringLiteral("a[U+0009]b[U+000A]c[U+000D]");
    // A QString carries its own length, so a NUL inside it is one more character to show and not
    // the end of the text.
    QTest::newRow("nul and escape") << QStringLiteral("a") + QChar(0) + QChar(0x1B) << QStringLiteral("a[U+0000][U+001B]");
    QTest::newRow("C1 control") << QStringLiteral("a\u0085") << QStringLiteral("a[U+0085]");
    QTest::newRow("line separator") << QStringLiteral("a\u2028b") << QStringLiteral("a[U+2028]b");
    // In UTF-16 this is the surrogate pair D83D DE00; neither half may be taken for a character to
    // replace by its code.
    QTest::newRow("emoji kept") << QStringLiteral("😀") << QStringLiteral("😀");
}

void TestPlainText::visible()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(plaintext::visible(text), shown);
}

void TestPlainText::richPlaces()
{
    // One call has to do both jobs: escape the markup, quotes included, and show the direction
    // mark by its code.
    QCOMPARE(plaintext::html(QStringLiteral("<img src=\"x\">\u202E")), QStringLiteral("&lt;img src=&quot;x&quot;&gt;[U+202E]"));
    const QString tip = plaintext::tooltip(QStringLiteral("<font color=red>"));
    // Qt guesses from a tooltip's text whether it is rich. If this guess came out as plain, the
    // pupil would see the escapes themselves, such as &lt;.
    QVERIFY(Qt::mightBeRichText(tip));
    QVERIFY(tip.contains(QStringLiteral("&lt;font color=red&gt;")));
}

QTEST_MAIN(TestPlainText)
#include "tst_plaintext.moc"
