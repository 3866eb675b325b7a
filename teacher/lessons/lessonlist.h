// The lessons of "menu.txt" in menu order, each coloured by its worst finding.
#pragma once

#include "teacher/lessons/checker.h"

#include <QListWidget>

class LessonList : public QListWidget
{
    Q_OBJECT
public:
    explicit LessonList(QWidget *parent = nullptr);

    void setLessons(const QList<check::LessonInfo> &lessons);
    // The row of the selected lesson, -1 when none.
    int currentLesson() const { return currentRow(); }

    // What a menu line is called in the window ("(пустая строка)" for an empty one).
    static QString shownName(const QString &menuLine);
};
