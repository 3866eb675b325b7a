// The line the quiz adds to the results file for each finished exercise, read back: date "," time
// "," name "-" score "  баллов.". The writer is exercise::resultLine; both use the texts below.
#pragma once

#include "quiz/regional.h"

#include <QDate>
#include <QString>
#include <QTime>

namespace exercise {

inline constexpr char16_t unknownPupil[] = u"Неизвестный";
inline constexpr char16_t resultSuffix[] = u"  баллов.";

struct ResultRecord
{
    bool ok = false;  // false: the line does not have the quiz's shape; only `line` is set
    QString line;     // the whole line as read
    QString dateText; // the two leading fields as written
    QString timeText;
    QDate date;       // invalid when the date text could not be read as a date
    QTime time;
    QString name;     // everything between the time and the score, commas and hyphens included
    int score = 0;
};

// Splits a result line. The date may be in any short-date pattern the quiz can write: `preferred`
// (normally the system's own settings) decides day-month order where the text alone cannot.
ResultRecord parseResultLine(const QString &line, const RegionalSettings &preferred = {});

// The date and time texts alone, as the quiz writes them; invalid results when they cannot be read.
QDate parseResultDate(const QString &text, const RegionalSettings &preferred = {});
QTime parseResultTime(const QString &text, const RegionalSettings &preferred = {});

} // namespace exercise
