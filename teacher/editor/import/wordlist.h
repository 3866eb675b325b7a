// A lesson from a list of words: a text, CSV or TSV file, or text pasted in, one task a line. The
// first column is the answer; further columns may hold the text to speak, a sound file and a
// picture file (named relative to the list's folder). The encoding and the separator are found
// as a spreadsheet's import finds them, and told, so the window can show them and the teacher
// can change them and the columns' roles before anything is written.
#pragma once

#include "teacher/editor/import/taskdraft.h"

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace edit {

// A list of words for one lesson is a few kilobytes; these bound what a wrong file (a database
// dump, a whole dictionary) costs before it is shown for what it is.
inline constexpr qint64 maxListBytes = 4 * 1024 * 1024;
inline constexpr int maxListLines = 5000;  // lines read; the rest is told, not read
inline constexpr int maxListColumns = 16;  // columns kept of each line
inline constexpr int listSniffLines = 200; // lines the separator is judged on

enum class ListEncoding { Utf8, Utf8WithMark, Utf16, Windows1251, Pasted };
enum class ColumnRole { Ignored, Answer, Spoken, Sound, Picture };

// One line of the list that is not blank, split into its fields.
struct ListLine
{
    int line = 0; // the line of the source it starts on, from 1 (a quoted field may span lines)
    QStringList fields;
};

struct WordList
{
    QString file;   // empty for pasted text
    QString folder; // where relative file names are looked for
    ListEncoding encoding = ListEncoding::Utf8;
    QChar separator; // '\t', ';' or ','; null: one field a line
    bool header = false; // the first line looks like the columns' names
    QList<ListLine> lines;
    int columns = 0;
    QList<ColumnRole> roles;       // what each column seems to hold, by its name or its contents
    QList<DraftProblem> problems;  // the list's own: a quote left open, lines or columns left out
};

// What the teacher chose instead of what was found.
struct ListChoice
{
    std::optional<ListEncoding> encoding; // Pasted means nothing for bytes and is not taken
    std::optional<QChar> separator;       // a null QChar: one field a line
};

// Reads a list file. Throws AppError naming the file when it is missing, not a file, unreadable
// or larger than maxListBytes.
WordList readWordList(const QString &path, const ListChoice &choice = {});
// The same for bytes already read; `folder` is where relative file names are looked for.
WordList wordListFromBytes(const QByteArray &bytes, const QString &folder, const ListChoice &choice = {});
// Text pasted in (from a spreadsheet: tab-separated). With no folder, only absolute file names
// can be found.
WordList wordListFromText(const QString &text, const QString &folder, std::optional<QChar> separator = {});

// The drafts of the list's lines under `roles` (by column index; a column past the end is
// ignored, only the first column of each role counts), the first line left out when `skipHeader`;
// checked, and numbered from `firstTask`.
QList<TaskDraft> listDrafts(const WordList &list, const QList<ColumnRole> &roles, bool skipHeader, int firstTask = 1);
// With the roles and header found.
QList<TaskDraft> listDrafts(const WordList &list);

// The words the window shows for what was found.
QString encodingName(ListEncoding encoding);
QString separatorName(QChar separator);
QString roleName(ColumnRole role);

} // namespace edit
