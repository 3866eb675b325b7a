#include "teacher/editor/writable.h"

#include "platform/codepage.h"
#include "platform/ioerror.h"

namespace edit {

QString firstUnwritable(const QString &text)
{
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, length);
        // Ctrl-Z would end the file for every reader; the other control characters have no
        // place in a lesson line either (line ends are the file's own business).
        const char16_t first = character.at(0).unicode();
        if (first < 32 && first != u'\t')
            return character;
        if (codepage::windows1251Byte(QStringView(character).toUcs4().first()) < 0)
            return character;
        i += length;
    }
    return {};
}

QString unwritableMessage(const QString &character)
{
    if (!character.isEmpty() && character.at(0).unicode() < 32)
        return QStringLiteral("Управляющий знак нельзя записать в файл занятия.");
    return QStringLiteral("Знак «%1» нельзя записать в файл занятия: викторина его не покажет.").arg(character);
}

void requireWritable(const QString &text)
{
    const QString bad = firstUnwritable(text);
    if (!bad.isEmpty())
        throw AppError(unwritableMessage(bad));
}

QValidator::State CodePageValidator::validate(QString &input, int &pos) const
{
    Q_UNUSED(pos);
    const QString bad = firstUnwritable(input);
    if (bad.isEmpty())
        return Acceptable;
    emit refused(unwritableMessage(bad));
    return Invalid;
}

} // namespace edit
