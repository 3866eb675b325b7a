/*
 * Shortens text and rounds file sizes for display.
 */
#include "platform/displaytext.h"

#include <QLocale>

#include <cmath>
#include <iterator>

namespace displaytext {

QString cut(const QString &text)
{
    if (text.size() <= maxShown)
        return text;
    // 299 characters and the ellipsis make 300; if the 299th is the first half of a surrogate
    // pair, 298 are kept.
    qsizetype keep = maxShown - 1;
    if (text.at(keep - 1).isHighSurrogate())
        --keep;
    return text.first(keep) + QChar(0x2026);
}

QString byteSize(qint64 bytes)
{
    static const char16_t *const units[] = {u"байт", u"КБ", u"МБ", u"ГБ", u"ТБ"};
    double value = double(bytes);
    std::size_t unit = 0;
    while (value >= 1024 && unit + 1 < std::size(units)) {
        value /= 1024;
        ++unit;
    }
    const double tenths = std::round(value * 10) / 10;
    // 1536 bytes give "1,5 КБ", while 9.96 rounds to 10 and shows no decimal.
    const int decimals = unit > 0 && tenths < 10 && tenths != std::floor(tenths) ? 1 : 0;
    return QLocale(QLocale::Russian).toString(value, 'f', decimals) + QLatin1Char(' ') + QString::fromUtf16(units[unit]);
}

} // namespace displaytext
