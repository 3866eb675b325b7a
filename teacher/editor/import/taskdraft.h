// A task as a reader of the teacher's own words makes it (from a list, a folder of pictures and
// sounds, a vocabulary file) before anything is written: the answer, what is spoken, the files to
// take, and what keeps it from becoming a task. The readers share the checks and the file lookup
// here, so each source's drafts are judged alike.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace edit {

enum class DraftProblemKind {
    TooMany,      // the lesson is full before this one
    Unwritable,   // a character the lesson files cannot hold
    LineBreak,    // an answer of more than one line
    EmptyAnswer,
    MissingFile,  // a named sound or picture that is not there
    UnreadableFile,
    WrongFileType, // a named file that is not a sound (or a picture) the editor takes
    OutsideFolder, // a named file that lies outside the source's own folder
    // Of a whole source rather than one draft:
    OpenQuote,     // a list's quote never closed
    LeftOut        // lines, columns or files beyond what is read
};

struct DraftProblem
{
    DraftProblemKind kind = DraftProblemKind::EmptyAnswer;
    int line = 0; // the source's line (0 where the source has no lines: a folder)
    QString reason;
};

struct TaskDraft
{
    int line = 0;        // where in the source the draft comes from; 0 for a folder's files
    QString origin;      // the same for the preview: "строка 12", "кошка.jpg, кошка.wav"
    QString answer;      // as the grid shows it
    QString spoken;      // the text to speak; empty: the answer is spoken
    QString soundFile;   // absolute path; empty: none (the speech synthesizer may speak instead)
    QString pictureFile; // absolute path; empty: none
    // The folder of the file the draft comes from: only files in it or below it are taken, as
    // anyone may have written a list lying in a shared folder (naming the teacher's own files,
    // which would then reach every pupil's screen). Empty for text the teacher pasted in.
    QString sourceFolder;
    QList<DraftProblem> problems; // what checkDrafts found; none: it can become a task
    int task = 0;        // the number it would get in the lesson; 0 while it has problems

    bool importable() const { return problems.isEmpty(); }
    // What the speech synthesizer reads when there is no sound: the hint, else the answer.
    QString textToSpeak() const;
    // The lines of its N.txt: the spoken text's lines when it is not the answer itself, then the
    // answer (the last line, the one the grid shows).
    QStringList taskLines() const;
};

// Judges every draft again from its fields: the texts (empty, line breaks, characters the lesson
// files cannot hold), the files (there, readable, of a kind the editor takes), and the room in
// the lesson: the drafts without other problems are numbered from `firstTask` on, and those that
// would be numbered above the grid's 35 cells get a problem of their own. A draft with a problem
// keeps its place for none, so the lines after it still get in.
void checkDrafts(QList<TaskDraft> &drafts, int firstTask = 1);

// How many drafts can become tasks.
int importableCount(const QList<TaskDraft> &drafts);

// The path of a sound or picture file a source names: a "file:" URL, an absolute path, or a
// path relative to `folder` (backslashes separate folders, as in lists made on Windows). Only
// the text is worked on; nothing is looked up. Empty for an empty name.
QString mediaPath(const QString &folder, const QString &name);
// The same path, found on disk in any letter case (a URL's "%D0%BA" read as "к" when the name
// as written is not there). A file that is not there keeps the path it was looked for under, so
// its problem can name it.
QString resolveMediaFile(const QString &folder, const QString &name);

// File name extensions (lower case, no dot) of the sounds and the pictures the editor imports,
// and the file dialog's filter for each (any letter case).
const QStringList &soundSuffixes();
const QStringList &pictureSuffixes();
QString soundFileFilter();
QString pictureFileFilter();
bool isSoundName(const QString &fileName);
bool isPictureName(const QString &fileName);

// A source's text made ready for a draft: the invisible formatting characters (zero-width
// spaces, direction marks, byte-order marks) that writing would leave out anyway are left out
// now, and the spaces at both ends go.
QString cleanText(const QString &text);

// The characters of `text` the lesson files cannot hold, each once, in the form the problems
// name them: «ə» (U+0259); a control character by its code alone.
QStringList unwritableCharacters(const QString &text);

} // namespace edit
