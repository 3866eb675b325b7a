// Lessons as a teacher prepares them: "menu.txt" in the base folder lists the lesson folders,
// and each lesson folder holds numbered task files 1.txt, 2.txt, ... with no gap.
#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace lesson {

// The grid has 35 cells, so a lesson has at most 35 tasks; a 36th could be asked but never
// answered right, so reading stops after 35.txt.
inline constexpr int maxTasks = 35;

// The feedback sounds of a base folder: the attention sound (before each question, with a hint,
// at the end and the farewell, and at the intro's "OK"), the sound of a right answer and of a
// wrong one.
inline const QString attentionSound = QStringLiteral("W.wav");
inline const QString rightSound = QStringLiteral("da.wav");
inline const QString wrongSound = QStringLiteral("net.wav");
inline const QStringList feedbackSounds = {attentionSound, rightSound, wrongSound};

// Answer texts by task number 1..maxTasks (index 0 is unused). Entries are only ever overwritten:
// loading a shorter lesson leaves the higher entries of the one before.
using TaskTable = std::array<QString, maxTasks + 1>;

QString menuPath(const QString &baseDir);
bool hasMenu(const QString &baseDir);
QStringList readMenu(const QString &baseDir);

// The teacher's program reads task files and menu.txt no further than this: they hold a few lines,
// and the quiz reads them whole each time, so a larger one is a fault the lesson check reports.
inline constexpr qint64 largestTextFile = 64 * 1024;
// A task file's or menu.txt's lines, read within that bound: a larger file throws AppError naming
// it and its size; one that cannot be read throws InOutError.
QStringList readBoundedLines(const QString &path);

// The lesson folder a menu line names; an empty line names the base folder itself.
QString lessonFolder(const QString &baseDir, const QString &menuLine);

// N.txt, N.wav, N.bmp of a lesson folder.
QString taskFile(const QString &lessonDir, int task, const QString &extension);
QString taskFile(const QString &lessonDir, const QString &task, const QString &extension);

// The task a file of a lesson folder belongs to: "12.txt", "3.WAV", "7.bmp" (any letter case)
// give 12, 3, 7 and their extension, in lower case with its dot, in `extension`; any other name
// (a leading zero, no number, another extension) gives 0.
int taskNumber(const QString &fileName, QString *extension = nullptr);

// How many task files 1.txt, 2.txt, ... the lesson has without a gap (maxTasks at most).
int countTasks(const QString &lessonDir);

// Reads 1.txt, 2.txt, ... into `table` (each file's last line; a file with no lines leaves its
// entry as it was) and returns how many consecutive files there were. An unreadable file throws
// InOutError, and the entries read before it keep their new texts.
int loadTasks(const QString &lessonDir, TaskTable &table);

// The text a task number stands for; empty for a number outside the table.
QString taskText(const TaskTable &table, int task);

// A folder path made short enough to fit: the first folder after the root becomes "...", then
// the next, and so on; then the root goes, then the "..."; the last folder name is never cut.
QString shortenPath(const QString &path, const std::function<bool(const QString &)> &fits);

} // namespace lesson
