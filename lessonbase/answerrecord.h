// What happened in one exercise, question by question: the record the quiz appends to the base
// folder's answers file (one JSON object per line, UTF-8) right after the exercise's result line,
// and the reading of such a line back. The result line stays as it always was; the record carries
// the line's own date, time, name and score so that the two files join.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace answers {

inline constexpr char16_t fileName[] = u"otvety.jsonl";
inline constexpr int formatVersion = 1;

// The answers file of the base folder `baseDir`.
QString filePath(const QString &baseDir);

// Whether the question's sound was heard, as the voice player knew it when it was started.
enum class SoundState {
    Unknown,  // not told (a record written before the sound was started)
    Played,   // handed to the audio server or the sound device
    Missing,  // the file is missing or cannot be read as a sound
    NoOutput, // neither the audio server nor the sound device could be used
};

// One choice of a cell while a question ran.
struct Choice
{
    int cell = 0;   // row * 5 + column + 1
    bool right = false;
    qint64 ms = 0;  // since the question's sound was started
};

struct Question
{
    int taskNo = 0;     // the task asked; also the cell that answers it
    QString answer;     // the answer's text as the grid shows it
    QList<Choice> choices;
    int hints = 0;      // hints asked while it ran
    int repeats = 0;    // repeats of its sound asked while it ran
    bool heart = true;  // whether its heart still stood when it ended
    SoundState sound = SoundState::Unknown;
};

struct Record
{
    int version = formatVersion;
    bool finished = true; // false: the window was closed before the end; no result line was written
    // The result line's fields exactly as the results file holds them (for an unfinished
    // exercise: the moment it was left, the score so far), so the two files join: a name with
    // letters Windows-1251 lacks is here as the line has it, "?" for each of them.
    QString date, time, name;
    int score = 0;
    // The name as the pupil typed it, where it differs from `name` (JSON "typed"); empty
    // otherwise, and in records written before this field existed.
    QString typed;
    QString lessonEntry;  // the lesson's line in the menu
    QString lessonFolder; // its folder, relative to the base folder
    int taskCount = 0;
    QList<int> order;     // the task numbers drawn, in the order asked
    QDateTime began, ended;
    QString host, programVersion;
    QList<Question> questions; // those asked, in order

    // The name as the pupil typed it.
    const QString &shownName() const { return typed.isEmpty() ? name : typed; }
};

// The record as one compact JSON object and a line feed.
QByteArray toJsonLine(const Record &record);
// A line of the answers file (its line end may be there or not); nothing when it is not a record
// of a version this program reads. Fields it does not know are ignored.
std::optional<Record> parseRecord(const QByteArray &line);

// Adds the record at the end of the answers file `path` (made if missing) under the same lock and
// bounded wait as the result line, never glued onto a last line that lacks its line end. Throws
// InOutError; then the file holds what it held before.
void appendRecord(const QString &path, const Record &record);

const char *soundStateName(SoundState state);

} // namespace answers
