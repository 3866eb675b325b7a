/*
 * Translates a locale's Qt date and time formats into RegionalSettings, then writes dates and
 * times from those settings. Both formats are first split into pieces, fields and plain text; the
 * date pieces are rebuilt as a pattern with "/" for the separator, while the time pieces are
 * reduced to a few flags and texts. formatDate walks the pattern again for each date, whereas
 * formatTime has a fixed hour, minute, second layout that only the flags vary. The settings are
 * plain values, so no state is shared between calls.
 */
#include "lessonbase/regional.h"

#include <QList>

namespace regional {

namespace {

// One piece of a Qt date or time format: a run of one field letter ("dd", "AP") or plain text.
struct Piece
{
    QChar field; // null for plain text
    // Length of the run, which tells "d" from "dd"; 1 for an AM/PM field however it was written, 0
    // for plain text.
    int count = 0;
    QString text;
};

bool isQtField(QChar c)
{
    return QStringLiteral("dMyhHmszaAt").contains(c);
}

QList<Piece> splitQtFormat(const QString &format)
{
    QList<Piece> pieces;
    // Neighbouring texts are joined, so two text pieces never stand side by side. The separator
    // searches below rely on this when they look at the single piece between two fields.
    auto addText = [&pieces](const QString &text) {
        if (!pieces.isEmpty() && pieces.last().field.isNull())
            pieces.last().text += text;
        else
            pieces.append(Piece{QChar(), 0, text});
    };
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('\'')) {
            const qsizetype close = format.indexOf(QLatin1Char('\''), i + 1);
            const qsizetype end = close < 0 ? format.size() : close;
            // Two quotes in a row give one quote character; a quote that is never closed takes the
            // rest of the format as text.
            addText(end == i + 1 ? QStringLiteral("'") : format.mid(i + 1, end - i - 1));
            i = end + 1;
        } else if (c == QLatin1Char('a') || c == QLatin1Char('A')) {
            // "AP" and "ap" are one field in Qt; a lone "a" or "A" means the same
            const bool pair = i + 1 < format.size() && format.at(i + 1).toLower() == QLatin1Char('p');
            pieces.append(Piece{c, 1, {}});
            i += pair ? 2 : 1;
        } else if (isQtField(c)) {
            qsizetype end = i;
            while (end < format.size() && format.at(end) == c)
                ++end;
            pieces.append(Piece{c, int(end - i), {}});
            i = end;
        } else {
            addText(QString(c));
            ++i;
        }
    }
    return pieces;
}

bool isDateField(QChar c)
{
    return c == QLatin1Char('d') || c == QLatin1Char('M') || c == QLatin1Char('y');
}

// Plain text of a Qt format as our short-date pattern copies it: quoted where it holds a
// character the pattern would otherwise read as a field or the separator.
QString quotedForPattern(const QString &text)
{
    // For example, " de " holds a "d" and comes back in quotes, while ". " is returned as it is.
    static const QString special = QStringLiteral("dMy/'");
    bool needsQuotes = false;
    for (QChar c : text)
        needsQuotes = needsQuotes || special.contains(c);
    if (!needsQuotes)
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

void readDateFormat(const QString &format, RegionalSettings &settings)
{
    const QList<Piece> pieces = splitQtFormat(format);
    // The separator is the text between the first two date fields; it stands as "/" in the pattern
    // wherever it separates two fields.
    QString separator;
    // "dd.MM.yyyy" splits into dd, ".", MM, ".", yyyy, so the separator is "." and the pattern
    // becomes "dd/MM/yyyy".
    for (qsizetype i = 0; i + 2 < pieces.size(); ++i) {
        if (isDateField(pieces.at(i).field) && pieces.at(i + 1).field.isNull() && isDateField(pieces.at(i + 2).field)) {
            separator = pieces.at(i + 1).text;
            break;
        }
    }
    QString pattern;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const Piece &piece = pieces.at(i);
        if (isDateField(piece.field)) {
            pattern += QString(piece.count, piece.field);
        } else if (piece.field.isNull()) {
            // Text outside two date fields stays literal even if it equals the separator:
            // "dd.MM.yyyy." becomes "dd/MM/yyyy.". Fields that are not part of a date are left out
            // of the pattern.
            const bool between = i > 0 && i + 1 < pieces.size() && isDateField(pieces.at(i - 1).field)
                                 && isDateField(pieces.at(i + 1).field);
            pattern += between && piece.text == separator ? QStringLiteral("/") : quotedForPattern(piece.text);
        }
    }
    settings.shortDate = pattern;
    settings.dateSeparator = separator.isEmpty() ? QStringLiteral("/") : separator;
}

// Reads the clock from a Qt time format; false when the format has no hour followed by minutes.
bool readTimeFormat(const QString &format, const QLocale &locale, RegionalSettings &settings)
{
    const QList<Piece> pieces = splitQtFormat(format);
    qsizetype hour = -1, minute = -1, amPm = -1;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const QChar f = pieces.at(i).field;
        // The first hour wins, and a minute counts only once an hour has been seen. The indexes
        // are kept because the order of the pieces matters below.
        if (hour < 0 && (f == QLatin1Char('h') || f == QLatin1Char('H')))
            hour = i;
        else if (hour >= 0 && minute < 0 && f == QLatin1Char('m'))
            minute = i;
        else if (amPm < 0 && (f == QLatin1Char('a') || f == QLatin1Char('A')))
            amPm = i;
    }
    // Leaves before any setting is touched, so the caller can try another format on the same
    // settings.
    if (hour < 0 || minute < 0)
        return false;
    settings.hourLeadingZero = pieces.at(hour).count >= 2;
    // Qt's "H" keeps the 24-hour count even beside an AM/PM field
    settings.twelveHour = amPm >= 0 && pieces.at(hour).field == QLatin1Char('h');
    settings.amPmBefore = amPm >= 0 && amPm < hour;
    settings.timeSeparator = QStringLiteral(":");
    // Only a single text piece between hour and minute is taken as the separator; otherwise the
    // ":" set above stays. "HH.mm" has its hour at 0 and its minute at 2, which gives ".".
    if (minute == hour + 2 && pieces.at(hour + 1).field.isNull())
        settings.timeSeparator = pieces.at(hour + 1).text;
    // Qt writes the locale's AM/PM text in capitals for "AP", in small letters for "ap"
    const QChar amPmField = amPm >= 0 ? pieces.at(amPm).field : QChar();
    settings.amText = locale.amText();
    settings.pmText = locale.pmText();
    if (amPmField == QLatin1Char('A')) {
        settings.amText = settings.amText.toUpper();
        settings.pmText = settings.pmText.toUpper();
    } else if (amPmField == QLatin1Char('a')) {
        settings.amText = settings.amText.toLower();
        settings.pmText = settings.pmText.toLower();
    }
    return true;
}

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

RegionalSettings RegionalSettings::fromLocale(const QLocale &locale)
{
    RegionalSettings settings;
    settings.names = locale;
    readDateFormat(locale.dateFormat(QLocale::ShortFormat), settings);
    // The long format is a second chance; if it has no hour and minute either, the struct's
    // default clock remains.
    if (!readTimeFormat(locale.timeFormat(QLocale::ShortFormat), locale, settings))
        readTimeFormat(locale.timeFormat(QLocale::LongFormat), locale, settings);
    return settings;
}

// Expands the pattern from left to right. With "dd/MM/yyyy" and the separator ".", 5 March 2024
// becomes "05.03.2024".
QString formatDate(const QDate &date, const RegionalSettings &settings)
{
    const QString &pattern = settings.shortDate;
    QString out;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern.at(i);
        qsizetype end = i + 1;
        if (c == QLatin1Char('\'')) {
            const qsizetype close = pattern.indexOf(QLatin1Char('\''), i + 1);
            end = close < 0 ? pattern.size() : close;
            out += end == i + 1 ? QStringLiteral("'") : pattern.mid(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        if (!isDateField(c)) {
            out += c == QLatin1Char('/') ? settings.dateSeparator : QString(c);
            i = end;
            continue;
        }
        // The whole run is one field, because its length chooses the form: for 5 March, "M" gives
        // "3", "MM" gives "03" and longer runs give the month's name.
        while (end < pattern.size() && pattern.at(end) == c)
            ++end;
        const qsizetype count = end - i;
        i = end;
        if (c == QLatin1Char('y')) {
            // One or two letters give the year's last two digits, 2024 as "24"; a longer run gives
            // at least four digits.
            out += count <= 2 ? twoDigits(date.year() % 100) : QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
            continue;
        }
        const bool day = c == QLatin1Char('d');
        const int value = day ? date.day() : date.month();
        if (count == 1)
            out += QString::number(value);
        else if (count == 2)
            out += twoDigits(value);
        else {
            const QLocale::FormatType length = count == 3 ? QLocale::ShortFormat : QLocale::LongFormat;
            out += day ? settings.names.dayName(date.dayOfWeek(), length) : settings.names.monthName(value, length);
        }
    }
    return out;
}

QString formatTime(const QTime &time, const RegionalSettings &settings)
{
    int hour = time.hour();
    // Taken before the hour is folded to 12 hours, since 0 and 12 both end up as 12 and could not
    // be told apart afterwards.
    const bool pm = hour >= 12;
    if (settings.twelveHour) {
        // 13 becomes 1, while 0 and 12 become 0 here and are then shown as 12.
        hour %= 12;
        if (hour == 0)
            hour = 12;
    }
    // Seconds are written whatever the locale's format asks for; parseResultTime accepts a time
    // only with all three numbers.
    QString text = (settings.hourLeadingZero ? twoDigits(hour) : QString::number(hour)) + settings.timeSeparator
                   + twoDigits(time.minute()) + settings.timeSeparator + twoDigits(time.second());
    const QString &marker = pm ? settings.pmText : settings.amText;
    // A locale may have no AM/PM text; returning here avoids a stray space beside an empty marker.
    if (!settings.twelveHour || marker.isEmpty())
        return text;
    return settings.amPmBefore ? marker + QLatin1Char(' ') + text : text + QLatin1Char(' ') + marker;
}

} // namespace regional
