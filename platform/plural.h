// Russian plural forms of a word after a number: "1 упражнение", "3 упражнения", "5 упражнений",
// "21 упражнение", "12 упражнений".
#pragma once

#include <QString>

// The form of the word that goes with `n`: `one` for 1, 21, 101...; `few` for 2-4, 22-24...;
// `many` for 0, 5-20, 25-30, 11-14...
QString plural(int n, const QString &one, const QString &few, const QString &many);

// `n` and that form: "5 упражнений".
QString counted(int n, const QString &one, const QString &few, const QString &many);
