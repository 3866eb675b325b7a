#include "lessonbase/encoding.h"

#include "platform/textfile.h"
#include "platform/utf8.h"

namespace lesson {

namespace {

// Characters a Russian (or Ukrainian, Belarusian) text holds; the rest of the code page's upper
// half (Serbian and Macedonian letters, currency and trade marks, control codes) shows up mostly
// when bytes of another encoding are read as Windows-1251.
bool plausible(QChar c)
{
    const char16_t u = c.unicode();
    if (u == u'\t' || (u >= 0x20 && u < 0x7F))
        return true;
    if ((u >= 0x0410 && u <= 0x044F) || u == 0x0401 || u == 0x0451)
        return true;
    return QStringView(u"ІіЇїЄєҐґЎў«»–—…№„“”‘’•·°\u00A0").contains(c);
}

} // namespace

TextEncoding judgeEncoding(const QByteArray &all)
{
    const qsizetype end = all.indexOf(textfile::ctrlZ);
    const QByteArray bytes = end < 0 ? all : all.left(end);
    bool multiByte = false;
    if (utf8::isValid(bytes, &multiByte))
        return multiByte ? TextEncoding::Utf8 : TextEncoding::Windows1251; // ASCII alone is both

    // Line ends are the reader's business, not the text's.
    const QString text = textfile::decode(bytes);
    for (QChar c : text) {
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n') && !plausible(c))
            return TextEncoding::Nonsense;
    }
    return TextEncoding::Windows1251;
}

} // namespace lesson
