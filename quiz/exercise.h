// The exercise's logic apart from the window: the draw of the ten task numbers, the score
// steps, the result line and its safe append to the results file.
#pragma once

#include "platform/seams.h"
#include "quiz/regional.h"

#include <QDateTime>
#include <QString>

#include <array>

namespace exercise {

inline constexpr int rightStep = 20, wrongStep = -10, hintStep = -5;
inline constexpr char16_t resultsFileName[] = u"rezultat.txt";

// The integer part of r * (n + 1) for a uniform r in [0, 1), 0 replaced by 1: a number in 1..n
// (1 when n is 0) with 1 twice as likely as any other.
int drawNumber(RandomSource &random, int n);
// The draw for short lessons (n <= 10): ten numbers, repeats allowed.
std::array<int, 10> Do9(RandomSource &random, int n);
// The draw for long lessons (n > 10): ten different numbers. With n <= 10 there may not be ten
// different ones, so it draws as Do9 does instead.
std::array<int, 10> Do10(RandomSource &random, int n);

// date "," time "," name (or "Неизвестный") "-" bank "  баллов.", without a line end.
QString resultLine(const QDateTime &at, const QString &pupilName, int bank, const RegionalSettings &settings);
// The final score as the window shows it.
QString scoreLine(int bank);

// Adds `line` and CR LF, in Windows-1251, at the end of the results file `path` (found whatever
// its letter case, made if missing), as appendSharedLine does: a Ctrl-Z among the file's last 128
// bytes ends it first, CR LF goes first when the text left does not end with a line end, and a
// writer that finds the file held waits for it a few seconds before it gives "I/O error 32".
void appendResultLine(const QString &path, const QString &line);

} // namespace exercise
