#include "platform/plaintext.h"

namespace plaintext {

namespace {

bool acts(char32_t c)
{
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
        return true;
    switch (c) {
    case 0x061C: // Arabic letter mark
    case 0x200E: // left-to-right mark
    case 0x200F: // right-to-left mark
    case 0x2028: // line separator
    case 0x2029: // paragraph separator
        return true;
    default:
        break;
    }
    // embeddings and overrides (U+202A-U+202E), isolates (U+2066-U+2069)
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

} // namespace

QString visible(const QString &text)
{
    bool any = false;
    for (char32_t c : text.toUcs4()) {
        if (acts(c)) {
            any = true;
            break;
        }
    }
    if (!any)
        return text;
    QString out;
    out.reserve(text.size() + 16);
    for (char32_t c : text.toUcs4()) {
        if (acts(c))
            out += QStringLiteral("[U+") + QString::number(uint(c), 16).toUpper().rightJustified(4, QLatin1Char('0')) + QLatin1Char(']');
        else
            out += QString::fromUcs4(&c, 1);
    }
    return out;
}

QString html(const QString &text)
{
    return visible(text).toHtmlEscaped();
}

QString tooltip(const QString &text)
{
    // "<qt>" makes the tooltip rich text for certain, so the escaped letters show as typed.
    return QStringLiteral("<qt>") + html(text) + QStringLiteral("</qt>");
}

} // namespace plaintext
