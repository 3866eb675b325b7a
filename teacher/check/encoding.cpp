#include "teacher/check/encoding.h"

#include "platform/textfile.h"

#include <QStringDecoder>

namespace check {

namespace {

bool isAscii(const QByteArray &bytes)
{
    for (char c : bytes) {
        if (uchar(c) >= 0x80)
            return false;
    }
    return true;
}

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
    if (isAscii(bytes))
        return TextEncoding::Windows1251;

    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString asUtf8 = utf8.decode(bytes);
    Q_UNUSED(asUtf8);
    if (!utf8.hasError())
        return TextEncoding::Utf8;

    // Line ends are the reader's business, not the text's.
    const QString text = textfile::decode(bytes);
    for (QChar c : text) {
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n') && !plausible(c))
            return TextEncoding::Nonsense;
    }
    return TextEncoding::Windows1251;
}

} // namespace check
