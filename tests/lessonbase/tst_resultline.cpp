// The result-line parser: real-looking lines (names with commas and hyphens, negative scores,
// the date and time forms of many regional settings, broken lines), and every line the quiz's own
// writer makes under those settings read back to what was written.
#include "lessonbase/resultline.h"

#include <QTest>

using regional::RegionalSettings;
// Lets the settings travel in a QVariant, which is how addColumn and QFETCH carry test data. It
// has to stand at global scope and before the first use as a column type.
Q_DECLARE_METATYPE(RegionalSettings)

namespace {

// Changes only the date pattern and separator; all other settings keep their defaults. The two are
// independent: ru below has slashes in its pattern but a dot as separator, and its lines read
// 05.03.2004.
RegionalSettings withDate(const QString &pattern, const QString &separator)
{
    RegionalSettings s;
    s.shortDate = pattern;
    s.dateSeparator = separator;
    return s;
}

} // namespace

// Tests the parser from two sides. The first pair feeds it fixed lines with known results,
// including forms that do not match the settings given; the second lets resultLine write a line
// and parses it under the same settings, so writer and parser must agree.
class TestResultLine : public QObject
{
    Q_OBJECT
private slots:
    void parses_data();
    void parses();
    void writtenLinesReadBack_data();
    void writtenLinesReadBack();
};

void TestResultLine::parses_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<RegionalSettings>("settings");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QDateTime>("at"); // invalid date part: the date text is not a date
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("score");

    const RegionalSettings ru = withDate(QStringLiteral("dd/MM/yyyy"), QStringLiteral("."));
    const RegionalSettings us = withDate(QStringLiteral("M/d/yy"), QStringLiteral("/"));
    // Day and month are both below 13, so a parser that swapped them would return 3 May and fail
    // the comparison.
    const QDateTime at(QDate(2004, 3, 5), QTime(9, 7, 3));
    auto row = [&](const char *tag, const QString &line, const RegionalSettings &s, const QDateTime &when, const QString &name, int score) {
        QTest::newRow(tag) << line << s << true << when << name << score;
    };
    // Every column needs a value in each row, but for a broken line those after ok are
    // placeholders: parses() returns before comparing them.
    auto broken = [&](const char *tag, const QString &line) {
        QTest::newRow(tag) << line << ru << false << QDateTime() << QString() << 0;
    };

    row("plain", QStringLiteral("05.03.2004,9:07:03,Ученик-150  баллов."), ru, at, QStringLiteral("Ученик"), 150);
    // In "--10" the first hyphen ends the name and the second is the minus sign. The comma after
    // Пётр belongs to the name, so the line cannot simply be split at each comma.
    row("comma in the name, negative score", QStringLiteral("05.03.2004,09:07:03,Пётр, 5А--10  баллов."), ru, at,
        QStringLiteral("Пётр, 5А"), -10);
    row("hyphens in the name", QStringLiteral("05.03.2004,9:07:03,Анна-Мария Петрова-Водкина-30  баллов."), ru, at,
        QStringLiteral("Анна-Мария Петрова-Водкина"), 30);
    // Only the last part is the score: the name keeps its own "-2", and "--5" gives -5.
    row("name ending in digits", QStringLiteral("05.03.2004,9:07:03,Группа-2--5  баллов."), ru, at, QStringLiteral("Группа-2"), -5);
    row("unknown pupil, zero", QStringLiteral("05.03.2004,9:07:03,Неизвестный-0  баллов."), ru, at, QStringLiteral("Неизвестный"), 0);
    // Unlike "--10", the second hyphen here is no minus, since zero has no sign. It is the
    // separator, and the first one stays in the name.
    row("name ending in a hyphen, zero", QStringLiteral("05.03.2004,9:07:03,Пётр--0  баллов."), ru, at, QStringLiteral("Пётр-"), 0);
    row("empty name", QStringLiteral("05.03.2004,9:07:03,-20  баллов."), ru, at, QString(), 20);
    row("two-digit year", QStringLiteral("5.3.04,9:07:03,Оля-20  баллов."), ru, at, QStringLiteral("Оля"), 20);
    // 9:07:03 PM is 21:07:03, hence the twelve hours added to the common time; the date does not
    // change.
    row("US month first", QStringLiteral("3/5/04,9:07:03 PM,Bob-40  баллов."), us, at.addSecs(12 * 3600), QStringLiteral("Bob"), 40);
    // The settings put the day first, but 25 cannot be a month, so the line is read as 25 March.
    // 12:07:03 AM is seven minutes past midnight, not past noon.
    row("US day above 12 read whatever the preference", QStringLiteral("3/25/04,12:07:03 AM,Bob-40  баллов."), ru,
        QDateTime(QDate(2004, 3, 25), QTime(0, 7, 3)), QStringLiteral("Bob"), 40);
    row("AM/PM before the time", QStringLiteral("2004-03-05,PM 9:07:03,Kim-60  баллов."), ru, at.addSecs(12 * 3600), QStringLiteral("Kim"), 60);
    row("ISO date", QStringLiteral("2004-03-05,09:07:03,Ира-200  баллов."), ru, at, QStringLiteral("Ира"), 200);
    row("month name", QStringLiteral("5 Mar 2004,09:07:03,Ира-10  баллов."), ru, at, QStringLiteral("Ира"), 10);
    row("Russian month name", QStringLiteral("5 мар. 2004 г.,9:07:03,Ира-10  баллов."), ru, at, QStringLiteral("Ира"), 10);
    row("dots as time separator", QStringLiteral("05.03.2004,9.07.03,Ира-10  баллов."), ru, at, QStringLiteral("Ира"), 10);
    // The date has a comma of its own, so cutting at the first comma would leave "Mar 5" as the
    // date and "2004" where the time belongs.
    row("comma inside the date", QStringLiteral("Mar 5, 2004,9:07:03 AM,Ира-10  баллов."), us, at, QStringLiteral("Ира"), 10);
    // An unreadable date does not make the line broken: ok stays true, the date is invalid, and
    // time, name and score are still read.
    row("date that is no date", QStringLiteral("когда-то,9:07:03,Ира-10  баллов."), ru, QDateTime(QDate(), QTime(9, 7, 3)),
        QStringLiteral("Ира"), 10);

    broken("empty", QString());
    broken("free text", QStringLiteral("контрольная в пятницу"));
    // The score must be followed by exactly the two spaces the other rows have; with one the whole
    // line is refused.
    broken("one space before баллов", QStringLiteral("05.03.2004,9:07:03,Ученик-150 баллов."));
    broken("no score", QStringLiteral("05.03.2004,9:07:03,Ученик  баллов."));
    broken("no time", QStringLiteral("05.03.2004,Ученик-150  баллов."));
    // The number exceeds the range of a 32-bit int. The line is refused rather than given a
    // clipped or wrapped score.
    broken("score too large", QStringLiteral("05.03.2004,9:07:03,Ученик-99999999999  баллов."));
}

void TestResultLine::parses()
{
    QFETCH(QString, line);
    QFETCH(RegionalSettings, settings);
    QFETCH(bool, ok);
    QFETCH(QDateTime, at);
    QFETCH(QString, name);
    QFETCH(int, score);

    const results::ResultRecord r = results::parseResultLine(line, settings);
    // Checked ahead of ok because the record keeps the original text even when the line could not
    // be parsed.
    QCOMPARE(r.line, line);
    QCOMPARE(r.ok, ok);
    if (!ok)
        return;
    QCOMPARE(r.date, at.date());
    QCOMPARE(r.time, at.time());
    QCOMPARE(r.name, name);
    QCOMPARE(r.score, score);
}

void TestResultLine::writtenLinesReadBack_data()
{
    QTest::addColumn<QString>("locale");
    for (const char *name : {"ru_RU", "uk_UA", "en_US", "en_GB", "de_DE", "fr_FR", "C", "ja_JP", "ko_KR", "hu_HU", "nl_NL",
                             "zh_CN", "ar_EG", "fa_IR", "he_IL", "bg_BG", "sr_RS", "kk_KZ", "en_ZA", "sv_SE"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

// Every locale's own short date and time, as the quiz writes them, with a day that could be a
// month and one that could not, morning and evening.
void TestResultLine::writtenLinesReadBack()
{
    QFETCH(QString, locale);
    // The same settings serve both writing and reading, as a date such as 05/03 can only be read
    // back correctly if the order of day and month is known.
    const RegionalSettings settings = RegionalSettings::fromLocale(QLocale(locale));
    // The last moment, nine seconds after midnight, covers locales with a 12-hour clock, where the
    // hour is written as 12 and must come back as 0.
    for (const QDateTime &at : {QDateTime(QDate(2004, 3, 5), QTime(9, 7, 3)), QDateTime(QDate(2025, 12, 28), QTime(21, 59, 0)),
                                QDateTime(QDate(2026, 1, 1), QTime(0, 0, 9))}) {
        // Joins the two hard cases, a comma in the name and a negative score, in each locale's
        // line.
        const QString line = results::resultLine(at, QStringLiteral("Пётр, 5А"), -10, settings);
        const results::ResultRecord r = results::parseResultLine(line, settings);
        QVERIFY2(r.ok, qPrintable(line));
        QVERIFY2(r.date == at.date(), qPrintable(line + QStringLiteral(" -> ") + r.date.toString(Qt::ISODate)));
        // Compares down to the second, so the written time has to include seconds whatever the
        // locale. The message shows the line itself, since the row name gives only the locale and
        // not which of the three moments failed.
        QVERIFY2(r.time == at.time(), qPrintable(line + QStringLiteral(" -> ") + r.time.toString()));
        QCOMPARE(r.name, QStringLiteral("Пётр, 5А"));
        QCOMPARE(r.score, -10);
    }
}

QTEST_GUILESS_MAIN(TestResultLine)
#include "tst_resultline.moc"
