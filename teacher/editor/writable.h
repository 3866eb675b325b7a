// What the lesson files can hold: text that Windows-1251 has a byte for. The editor refuses
// anything else while the teacher types, so nothing is ever written as "?".
#pragma once

#include <QString>
#include <QValidator>

namespace edit {

// The first character of `text` that the lesson files cannot hold, or an empty text.
QString firstUnwritable(const QString &text);
// The short message shown when `character` is refused: the character named by its code
// ("«α» (U+03B1)"), and itself only where a font here can draw it ("U+1F600" alone).
QString unwritableMessage(const QString &character);
// "U+1F600".
QString codePoint(const QString &character);
// Whether the fonts of this computer draw the character (not an empty box).
bool drawable(const QString &character);
// Throws AppError with that message when `text` holds such a character.
void requireWritable(const QString &text);

// Refuses input holding a character the lesson files cannot hold, and says which one through
// `refused`, so the window can show the message beside the field.
class CodePageValidator : public QValidator
{
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override;

signals:
    void refused(const QString &message) const;
};

} // namespace edit
