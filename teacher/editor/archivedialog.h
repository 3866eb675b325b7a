// What the teacher sees before a lesson from an archive is added: the archive, how many tasks it
// brings, what the checker finds in the lesson as unpacked, and the name it will have (a name
// the base folder has already asks for another, the free one proposed); "Добавить" or "Отмена".
#pragma once

#include "teacher/lessons/checker.h"

#include <QDialog>

class LessonNameRow;

class ArchiveDialog : public QDialog
{
    Q_OBJECT
public:
    ArchiveDialog(const QString &baseDir, const QString &archiveName, const QString &proposedName, const check::LessonInfo &report,
                  QWidget *parent = nullptr);

    QString lessonName() const;
    LessonNameRow *nameRow() const { return m_name; }
    // The findings as the dialog lists them, one text each, for what it is asked in a test.
    const QStringList &findings() const { return m_findings; }

private:
    LessonNameRow *m_name;
    QStringList m_findings;
};

// The checker's findings worded for the editor: "Ошибка: задание 3: …".
QStringList editorFindingLines(const QList<check::Finding> &findings);
