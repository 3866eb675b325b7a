// The line the quiz adds to the results file for each finished exercise: date "," time "," name
// "-" score "  баллов.", written, appended to the base folder's results file, and read back.
#pragma once

#include "lessonbase/regional.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

namespace results {

using regional::RegionalSettings;

inline constexpr char16_t fileName[] = u"rezultat.txt";

inline constexpr char16_t unknownPupil[] = u"Неизвестный";
inline constexpr char16_t resultSuffix[] = u"  баллов.";

// The results file of the base folder `baseDir`.
QString filePath(const QString &baseDir);

// date "," time "," name (or "Неизвестный") "-" bank "  баллов.", without a line end.
QString resultLine(const QDateTime &at, const QString &pupilName, int bank, const RegionalSettings &settings);

// `text` (a name, a date or a time of a result line) as the results file holds it once read back:
// what the line's writing to Windows-1251 and its reading make of it. A character the code page
// lacks reads as "?" (an emoji, a letter of another alphabet), an invisible formatting character
// is gone, a CR or Ctrl-Z reads as "?". Text the code page holds comes back as it was.
QString asWritten(const QString &text);

// Adds `line` and CR LF, in Windows-1251, at the end of the results file `path` (found whatever
// its letter case, made if missing), as appendSharedLine does: a Ctrl-Z among the file's last 128
// bytes ends it first, CR LF goes first when the text left does not end with a line end, and a
// writer that finds the file held waits for it a few seconds before it gives "I/O error 32".
void appendResultLine(const QString &path, const QString &line);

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

} // namespace results
