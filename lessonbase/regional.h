// The regional date and time settings the result line is written with, taken from the system's
// locale, and the date and time texts made from them.
#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QTime>

namespace regional {

struct RegionalSettings
{
    // d, dd: day; M, MM: month (MMM, MMMM its name); yy, yyyy: year; "/": dateSeparator;
    // text in single quotes ('' for a quote itself) and every other character are copied.
    QString shortDate = QStringLiteral("dd/MM/yyyy");
    QString dateSeparator = QStringLiteral(".");
    QString timeSeparator = QStringLiteral(":");
    bool hourLeadingZero = false;
    bool twelveHour = false;
    bool amPmBefore = false; // on a 12-hour clock: "PM 9:07:03" rather than "9:07:03 PM"
    QString amText = QStringLiteral("AM");
    QString pmText = QStringLiteral("PM");
    QLocale names = QLocale::c(); // month and day names, where the pattern asks for them

    static RegionalSettings fromLocale(const QLocale &locale);
};

QString formatDate(const QDate &date, const RegionalSettings &settings);
QString formatTime(const QTime &time, const RegionalSettings &settings);

} // namespace regional
