// The editing step of a whole lesson added at once (built from a list, a folder or a vocabulary
// file, or taken from an archive): the lesson, waiting whole in a hidden folder of the base
// folder, is put in place with its line at the end of "menu.txt". Undo takes the line out and
// sends the folder to the trash, as removing a lesson does; redo brings that very folder back
// from there with its line, so the lesson's files are as they were, byte for byte.
#pragma once

#include "teacher/editor/steps.h"

#include <functional>

namespace edit {

class AddWholeLessonStep : public LessonListStep
{
public:
    // Puts the waiting lesson in place as `name`; returns its menu line (LessonBuild::commit,
    // LessonImport::commit).
    using Commit = std::function<int(const QString &name)>;

    // `how` names the step for the history ("Занятие «…» из списка\nсоздание занятия «…» из
    // списка"), %1 standing for the lesson's name.
    AddWholeLessonStep(History &history, const QString &baseDir, const QString &name, const QString &how, Commit commit);
    int row() const { return place().menuRow; }

protected:
    void apply(bool first) override;
    void revert() override;

private:
    QString m_name;
    Commit m_commit;
    QString m_folder;
    files::Trashed m_trashed;
};

} // namespace edit
