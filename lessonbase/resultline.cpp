/*
 * Writes a finished exercise as one line of text and reads such lines back into records. On the
 * way out, resultLine joins the fields and appendResultLine encodes them and adds them to the
 * file. On the way back, parseResultLine works from both ends: it drops the suffix, finds the time
 * between two commas, takes the score from the tail, and what remains is the date and the name.
 * Dates and times are cut into digit and letter runs, so separators never matter. Per-thread
 * caches keep the work done for the last settings, since many lines are read with the same ones.
 */
#include "lessonbase/resultline.h"

#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/sharedfile.h"
#include "platform/textfile.h"

#include <algorithm>
#include <optional>

#include <QHash>
#include <QList>

namespace results {

namespace {

struct Token
{
    bool number = false;
    // Kept as text because its length counts later: more than two digits mark a full year, and
    // minutes and seconds must have exactly two.
    QString text;
};

// Digit runs and letter runs; everything else only separates them.
QList<Token> tokens(const QString &text)
{
    QList<Token> out;
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text.at(i);
        const bool digit = c.isDigit();
        if (!digit && !c.isLetter()) {
            ++i;
            continue;
        }
        qsizetype end = i + 1;
        while (end < text.size() && (digit ? text.at(end).isDigit() : text.at(end).isLetter()))
            ++end;
        out.append(Token{digit, text.mid(i, end - i)});
        i = end;
    }
    return out;
}

// Takes both the form used inside a date and the standalone one, as in Russian "марта" and "март".
// Only the first letter run is kept, so "сент." is stored as "сент"; a name that starts with a
// digit is skipped, as its number would be read as a plain field. A word already in the table gets
// the later month.
void addMonthNames(QHash<QString, int> &names, const QLocale &locale)
{
    for (int m = 1; m <= 12; ++m) {
        for (QLocale::FormatType f : {QLocale::LongFormat, QLocale::ShortFormat}) {
            for (const QString &name : {locale.monthName(m, f), locale.standaloneMonthName(m, f)}) {
                const QList<Token> letters = tokens(name.toLower());
                if (!letters.isEmpty() && !letters.first().number)
                    names.insert(letters.first().text, m);
            }
        }
    }
}

// Returns 0 for a word that names no month. The common table is asked first, so it wins over the
// names of the preferred locale.
int monthFromName(const QString &word, const RegionalSettings &preferred)
{
    static const QHash<QString, int> common = [] {
        QHash<QString, int> names;
        for (const QLocale &locale : {QLocale::c(), QLocale(QLocale::Russian), QLocale::system()})
            addMonthNames(names, locale);
        return names;
    }();
    const QString lower = word.toLower();
    if (const auto it = common.constFind(lower); it != common.constEnd())
        return it.value();
    // The same settings come with every line of a file: their names are listed once.
    static thread_local std::optional<QLocale> ownLocale;
    static thread_local QHash<QString, int> own;
    // An empty optional differs from any locale, so the first call on each thread fills the table
    // too.
    if (ownLocale != preferred.names) {
        own.clear();
        addMonthNames(own, preferred.names);
        ownLocale = preferred.names;
    }
    return own.value(lower, 0);
}

int fullYear(const Token &token)
{
    const int value = token.text.toInt();
    if (token.text.size() > 2)
        return value;
    // The quiz writes the year's last two digits; results are from this century unless that
    // would put them in the future.
    const int year = 2000 + value;
    // Next year is still accepted: in 2025, "26" gives 2026, but "27" gives 1927.
    return year > QDate::currentDate().year() + 1 ? year - 100 : year;
}

// The order of day, month and year in a pattern: "dmy", "mdy" or "ymd".
QString fieldOrder(const QString &pattern)
{
    QString order;
    bool quoted = false;
    for (QChar c : pattern) {
        // A doubled quote flips the flag twice and so leaves it unchanged.
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        const QChar f = c.toLower();
        if (!quoted && (f == QLatin1Char('d') || f == QLatin1Char('m') || f == QLatin1Char('y')) && !order.contains(f))
            order += f;
    }
    // A pattern that lacks one of the three fields falls back to day, month, year.
    return order.size() == 3 ? order : QStringLiteral("dmy");
}

} // namespace

QDate parseResultDate(const QString &text, const RegionalSettings &preferred)
{
    QList<Token> numbers;
    int month = 0;
    for (const Token &t : tokens(text)) {
        if (t.number)
            numbers.append(t);
        else if (month == 0)
            month = monthFromName(t.text, preferred); // day names and other words are passed over
    }
    // The same settings come with every line of a file.
    static thread_local QString lastPattern, lastOrder = fieldOrder(QString());
    // The starting values already agree: an empty pattern goes with "dmy".
    if (preferred.shortDate != lastPattern) {
        lastPattern = preferred.shortDate;
        lastOrder = fieldOrder(lastPattern);
    }
    const QString &order = lastOrder;

    if (month != 0) {
        if (numbers.size() != 2)
            return {};
        // With a month name only day and year remain to be told apart. A number longer than two
        // digits is the year; if both are short, the pattern decides: "24 мар 05" is 5 March 2024
        // under "ymd", but 24 March 2005 under "dmy".
        const bool yearFirst = numbers.at(0).text.size() > 2
                               || (numbers.at(1).text.size() <= 2 && order.indexOf(QLatin1Char('y')) < order.indexOf(QLatin1Char('d')));
        const Token &year = numbers.at(yearFirst ? 0 : 1);
        const Token &day = numbers.at(yearFirst ? 1 : 0);
        return QDate(fullYear(year), month, day.text.toInt());
    }
    if (numbers.size() != 3)
        return {};
    static const QString dmy = QStringLiteral("dmy"), mdy = QStringLiteral("mdy"), ymd = QStringLiteral("ymd");
    const bool yearFirst = numbers.at(0).text.size() > 2;
    // The preferred order goes first and the others serve only when it gives no real date: under
    // "mdy", "03/04/24" is 4 March, while "25/12/24" has no month 25 and is read as 25 December. A
    // long first number allows "ymd" alone.
    for (const QString &o : {yearFirst ? ymd : order, dmy, mdy, ymd}) {
        if (yearFirst && o != ymd)
            continue;
        int y = 0, m = 0, d = 0;
        for (int i = 0; i < 3; ++i) {
            const Token &t = numbers.at(i);
            switch (o.at(i).unicode()) {
            case 'y': y = fullYear(t); break;
            case 'm': m = t.text.toInt(); break;
            default: d = t.text.toInt(); break;
            }
        }
        const QDate date(y, m, d);
        if (date.isValid())
            return date;
    }
    return {};
}

QTime parseResultTime(const QString &text, const RegionalSettings &preferred)
{
    QList<Token> numbers;
    QString marker;
    for (const Token &t : tokens(text)) {
        // Letter runs are joined, so "p.m." and "PM" both become "pm"; the locale's own texts go
        // through the same reduction below before they are compared.
        if (t.number)
            numbers.append(t);
        else
            marker += t.text.toLower();
    }
    if (numbers.size() != 3 || numbers.at(0).text.size() > 2 || numbers.at(1).text.size() != 2
        || numbers.at(2).text.size() != 2)
        return {};
    int hour = numbers.at(0).text.toInt();
    if (!marker.isEmpty() && hour >= 1 && hour <= 12) {
        auto lettersOf = [](const QString &s) {
            QString out;
            for (const Token &t : tokens(s.toLower()))
                out += t.text;
            return out;
        };
        const QStringList pm{lettersOf(preferred.pmText), QStringLiteral("pm"), lettersOf(QLocale::system().pmText())};
        const QStringList am{lettersOf(preferred.amText), QStringLiteral("am"), lettersOf(QLocale::system().amText())};
        // The remainder handles twelve: 12 PM stays 12, 12 AM becomes 0, 9 PM becomes 21. An
        // unknown marker leaves the hour as written.
        if (pm.contains(marker))
            hour = hour % 12 + 12;
        else if (am.contains(marker))
            hour = hour % 12;
    }
    return QTime(hour, numbers.at(1).text.toInt(), numbers.at(2).text.toInt());
}

ResultRecord parseResultLine(const QString &line, const RegionalSettings &preferred)
{
    ResultRecord record;
    record.line = line;
    const QString suffix = QString::fromUtf16(resultSuffix);
    if (!line.endsWith(suffix))
        return record;
    const QString body = line.left(line.size() - suffix.size());

    // The date pattern itself may hold a comma, so the time field is the first one between two
    // commas that reads as a time.
    for (qsizetype comma = body.indexOf(QLatin1Char(',')); comma >= 0; comma = body.indexOf(QLatin1Char(','), comma + 1)) {
        // A date such as "Tue, 5 Mar 2024" fails as a time at its first comma, and the search
        // moves on. Commas in the name do no harm, because the first valid time ends the search.
        const qsizetype next = body.indexOf(QLatin1Char(','), comma + 1);
        if (next < 0)
            return record;
        const QString timeText = body.mid(comma + 1, next - comma - 1);
        const QTime time = parseResultTime(timeText, preferred);
        if (!time.isValid())
            continue;
        // The quiz writes name "-" score, and a negative score has its own "-": "5А--10" is the
        // name "5А" with -10. The shortest name that leaves a whole number is taken.
        const QStringView rest = QStringView(body).mid(next + 1);
        qsizetype digits = rest.size();
        while (digits > 0 && rest.at(digits - 1) >= u'0' && rest.at(digits - 1) <= u'9')
            --digits;
        // Refuses a tail with no digits, with more than ten, or with no hyphen before them. The
        // test for zero must precede the look at the character before the digits.
        if (digits == rest.size() || rest.size() - digits > 10 || digits == 0 || rest.at(digits - 1) != u'-')
            return record;
        // The quiz never writes "-0": in "Пётр--0" the name is "Пётр-" and the score 0.
        const QStringView number = rest.mid(digits);
        const bool zero = std::all_of(number.begin(), number.end(), [](QChar c) { return c == u'0'; });
        // In "5А--10" the digits start at 4 and a second hyphen stands at 2, so the name ends at 2
        // and the number is read from 3, sign included. In "Иван-7" the name ends at 4.
        const bool negative = !zero && digits >= 2 && rest.at(digits - 2) == u'-';
        const qsizetype nameEnd = negative ? digits - 2 : digits - 1;
        bool inRange = false;
        // Ten digits can still exceed an int, such as 9999999999; the line is then refused.
        const int score = rest.mid(negative ? digits - 1 : digits).toInt(&inRange);
        if (!inRange)
            return record;
        // Set only once time and score are both read. An unreadable date does not undo it: the
        // record stays ok with an invalid date.
        record.ok = true;
        record.dateText = body.left(comma);
        record.timeText = timeText;
        record.date = parseResultDate(record.dateText, preferred);
        record.time = time;
        record.name = rest.left(nameEnd).toString();
        record.score = score;
        return record;
    }
    return record;
}

QString filePath(const QString &baseDir)
{
    return files::joinPath(baseDir, QString::fromUtf16(fileName));
}

QString resultLine(const QDateTime &at, const QString &pupilName, int bank, const RegionalSettings &settings)
{
    const QString name = pupilName.isEmpty() ? QString::fromUtf16(unknownPupil) : pupilName;
    return regional::formatDate(at.date(), settings) + QLatin1Char(',') + regional::formatTime(at.time(), settings)
           + QLatin1Char(',') + name + QLatin1Char('-') + QString::number(bank) + QString::fromUtf16(resultSuffix);
}

QString asWritten(const QString &text)
{
    // Most names are held as they are: those are handed back without a copy.
    const bool asIs = std::all_of(text.begin(), text.end(), [](QChar c) {
        return !c.isSurrogate() && c != QLatin1Char('\r') && c != QChar(textfile::ctrlZ)
               && codepage::windows1251Byte(c.unicode()) >= 0;
    });
    if (asIs)
        return text;
    // Uses the same encoder as appendResultLine, so both make the same substitutions; the two
    // bytes cut off are the CR LF it adds.
    QByteArray bytes = textfile::encodeLine(text);
    bytes.chop(2);
    return textfile::decode(bytes);
}

void appendResultLine(const QString &path, const QString &line)
{
    const QByteArray bytes = textfile::encodeLine(line);
    const QString found = files::findFile(path);
    // An existing file is opened under its name on disk, so a different letter case does not start
    // a second file; the flag tells that none was found.
    appendSharedLine(found.isEmpty() ? path : found, found.isEmpty(), bytes);
}

} // namespace results
