// A whole new lesson waiting in a hidden folder of the base folder (unpacked from an archive, or
// built from the teacher's words) put in place: the folder gets the lesson's name, then the line
// of "menu.txt" names it, so the quiz sees the lesson only when whole. And the name proposed for
// it when the one it came with is taken.
#pragma once

#include <QString>

#include <memory>

namespace files {
class ScratchFolder;
}

namespace edit {

// `proposed`, or the first of "proposed (2)", "proposed (3)", ... that the base folder can take
// as a new lesson; `proposed` itself when none of them can.
QString freeLessonName(const QString &baseDir, const QString &proposed);

// Moves `scratch` into place as `name` and appends its line to "menu.txt"; returns the line's
// index. Throws AppError (the name will not do, a step failed) with the folder still waiting
// under its hidden name.
int putLessonInPlace(files::ScratchFolder &scratch, const QString &baseDir, const QString &name);

// A whole lesson waiting in its hidden folder until the teacher has seen it: put in place under
// a name, or thrown away (also when it goes without either).
class WaitingLesson
{
public:
    WaitingLesson(const WaitingLesson &) = delete;
    WaitingLesson &operator=(const WaitingLesson &) = delete;

    // Puts the lesson in place as `name` with its line at the end of "menu.txt"; returns the
    // line's index. Throws AppError, the lesson still waiting, when the name will not do or a
    // step fails.
    int commit(const QString &name);
    // Throws the lesson away.
    void discard();
    bool pending() const { return m_scratch != nullptr && !m_committed; }
    // Where the lesson waits: a hidden folder of the base folder.
    QString scratchPath() const;

protected:
    explicit WaitingLesson(QString baseDir);
    ~WaitingLesson();
    // The folder the lesson waits in, once it is whole.
    void waitIn(std::unique_ptr<files::ScratchFolder> scratch);
    const QString &baseDir() const { return m_baseDir; }

private:
    QString m_baseDir;
    std::unique_ptr<files::ScratchFolder> m_scratch;
    bool m_committed = false;
};

} // namespace edit
