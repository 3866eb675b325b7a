/*
 * Picks a word form from the last two digits of a number.
 */
#include "platform/plural.h"

#include <cstdlib>

QString plural(int n, const QString &one, const QString &few, const QString &many)
{
    const int tens = std::abs(n) % 100;
    const int last = tens % 10;
    // Tested before the last digit: 112 gives 12, so `many`, not `few`.
    if (tens >= 11 && tens <= 14)
        return many;
    if (last == 1)
        return one;
    if (last >= 2 && last <= 4)
        return few;
    return many;
}

QString counted(int n, const QString &one, const QString &few, const QString &many)
{
    return QString::number(n) + QLatin1Char(' ') + plural(n, one, few, many);
}
