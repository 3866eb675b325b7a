// One problem the lesson checker found: where (lesson, task), how bad, what is wrong and what to
// do about it.
#pragma once

#include <QString>

namespace check {

enum class Severity { Error, Warning, Information };

struct Finding
{
    QString lesson;     // the menu line
    int lessonRow = -1; // its row in "menu.txt", -1 for the base folder's own files
    int task = 0;   // 0 when the finding is about no single task
    Severity severity = Severity::Error;
    QString problem; // what is wrong, in plain words
    QString fix;     // what to do about it
    // The same told in the lesson editor, naming its buttons rather than files; empty where
    // problem and fix read as well there.
    QString inEditor;

    QString text() const { return problem + QLatin1Char(' ') + fix; }
    QString editorText() const { return inEditor.isEmpty() ? text() : inEditor; }
};

} // namespace check
