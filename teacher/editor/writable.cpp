#include "teacher/editor/writable.h"

#include "platform/codepage.h"
#include "platform/ioerror.h"

#include <QGlyphRun>
#include <QGuiApplication>
#include <QTextLayout>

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

QString codePoint(const QString &character)
{
    const QList<uint> codes = QStringView(character).toUcs4();
    return QStringLiteral("U+%1").arg(codes.isEmpty() ? 0 : codes.first(), 4, 16, QLatin1Char('0')).toUpper();
}

bool drawable(const QString &character)
{
    // Without a window system (the checker's command line) nothing is drawn at all.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return true;
    // Laid out as a label lays it out, with the fonts Qt falls back on: a glyph numbered 0 is
    // the empty box a font draws for what it lacks.
    QTextLayout layout(character, QGuiApplication::font());
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (runs.isEmpty())
        return false;
    for (const QGlyphRun &run : runs) {
        const QList<quint32> glyphs = run.glyphIndexes();
        if (glyphs.isEmpty() || glyphs.contains(0))
            return false;
    }
    return true;
}

QString unwritableMessage(const QString &character)
{
    if (!character.isEmpty() && character.at(0).unicode() < 32)
        return QStringLiteral("Управляющий знак (%1) нельзя записать в файл занятия.").arg(codePoint(character));
    // The character itself is shown only where a font on this computer can draw it.
    const QString named = drawable(character) ? QStringLiteral("«%1» (%2)").arg(character, codePoint(character)) : codePoint(character);
    return QStringLiteral("Знак %1 нельзя записать в файл занятия: викторина его не покажет.").arg(named);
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
