/*
 * Caps text at 300 UTF-16 units, the ellipsis included.
 */
#include "platform/displaytext.h"

namespace displaytext {

QString cut(const QString &text)
{
    if (text.size() <= maxShown)
        return text;
    qsizetype keep = maxShown - 1;
    // When the cut would split a surrogate pair, 298 units are kept instead of 299.
    if (text.at(keep - 1).isHighSurrogate())
        --keep;
    return text.first(keep) + QChar(0x2026);
}

} // namespace displaytext
