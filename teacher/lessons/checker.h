// The lesson checker: reads a base folder through the quiz's own lesson code and lists every
// problem a pupil would meet (errors), every likely mistake (warnings) and what is merely worth
// knowing (information), each with its place and a one-line fix. No widgets: the teacher's window
// and its "--check" mode both use it.
#pragma once

#include "teacher/lessons/finding.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

namespace check {

// How usable a task's sound or picture file is. Large: a picture larger than the quiz shows (a
// warning); TooLarge: a file too large for the quiz to load, or a picture too large to decode.
enum class FileState { Ok, Missing, Empty, Broken, Large, TooLarge };

struct TaskInfo
{
    int number = 0;
    QString answer; // as the grid shows it
    QString soundPath;   // the file that would be played (found, or the name looked for)
    FileState sound = FileState::Missing;
    QString picturePath;
    FileState picture = FileState::Missing;
    QSize pictureSize;
};

struct LessonInfo
{
    QString menuLine;
    QString folder; // the folder the line names, empty when there is none
    QList<TaskInfo> tasks;
    QList<Finding> findings;
};

struct BaseReport
{
    QString baseDir;
    bool hasMenu = false;
    QList<LessonInfo> lessons;  // one per menu line, in menu order
    QList<Finding> baseFindings; // menu.txt, the feedback sounds, the results and answers files

    QList<Finding> allFindings() const;
    int count(Severity severity) const;
};

// Below this many tasks the ten questions of an exercise repeat some.
inline constexpr int questionsPerExercise = 10;
// A base folder's check ends after this many lessons of its menu, so that it ends in a time
// a teacher waits for, whatever menu.txt holds.
inline constexpr int checkedMenuLines = 1000;

// The check of a base folder one lesson at a time, so a window can show the findings as they
// come: made, it has checked menu.txt, the feedback sounds and the files the quiz appends to
// (quick), and each checkNextLesson adds one lesson of the menu to the report.
class BaseCheck
{
public:
    explicit BaseCheck(const QString &baseDir);
    bool done() const { return m_next >= m_menu.size(); }
    void checkNextLesson();
    const BaseReport &report() const { return m_report; }

private:
    BaseReport m_report;
    QStringList m_menu;
    qsizetype m_next = 0;
};

BaseReport checkBase(const QString &baseDir);
LessonInfo checkLesson(const QString &baseDir, const QString &menuLine);

// "ошибка", "предупреждение", "сведения".
QString severityName(Severity severity);

// One line of the "--check" output: lesson, task, severity and text, separated by tabs ("-" for
// an empty place).
QString findingLine(const Finding &finding);

} // namespace check
