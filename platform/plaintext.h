// Text that came from a pupil or a lesson file, made safe to show: characters that would act
// instead of showing (control characters, the marks that turn the direction of the text, line
// and paragraph separators) are shown by their code, "[U+202E]", so a name cannot run backwards,
// hide what follows it or break a line. Rich-text places (chart titles and legends, tooltips)
// get it escaped as well.
#pragma once

#include <QString>

namespace plaintext {

// `text` with every such character replaced by its code in brackets.
QString visible(const QString &text);
// visible(text) escaped for a place that reads rich text, shown there letter for letter.
QString html(const QString &text);
// A tooltip of `text` shown as it is (a tooltip that looks like markup is read as markup).
QString tooltip(const QString &text);

} // namespace plaintext
