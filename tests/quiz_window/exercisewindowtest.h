// What the tests of the exercise through the real window share: a lesson with pictures loaded and
// shown, Begin with a chosen draw, and clicks where a pupil's pointer lands.
#pragma once

#include "windowfixture.h"

#include "quiz/Unit1.h"
#include "quiz/controls/stringgrid.h"

#include <QImage>
#include <QObject>
#include <QPushButton>
#include <QTest>

inline const QString lessonName = QStringLiteral("Урок");

// A cell's centre in the grid's viewport, by task number.
inline QPoint cellCentre(TStringGrid *grid, int task)
{
    const int row = (task - 1) / 5;
    const int column = (task - 1) % 5;
    return grid->visualRect(grid->model()->index(row, column)).center();
}

class ExerciseWindowTest : public QObject
{
protected:
    // A base folder with a lesson of `tasks` tasks (pictures for all), loaded by `pupil` (Cancel
    // when null) and shown.
    void prepare(WindowFixture &f, int tasks, const QString &pupil = QStringLiteral("Ученик"))
    {
        writeLines(f.path("menu.txt"), {lessonName});
        writeLesson(f.base.path(), lessonName, tasks);
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::green);
        for (int n = 1; n <= tasks; ++n)
            QVERIFY(picture.save(QDir(f.path(lessonName)).filePath(QString::number(n) + ".bmp"), "BMP"));
        f.open();
        f.load(pupil);
        f.selectLesson(0);
        f.form->Button5Click();
    }

    // Begin, with the random source set so that the draw asks `questions` first (a lesson of up
    // to ten tasks draws with repeats allowed; the rest of the ten questions are task 1).
    void begin(WindowFixture &f, const QList<int> &questions)
    {
        const int n = f.form->exercise().taskCount();
        QVERIFY(n <= 10);
        f.fakes.random.values.clear();
        for (int k = 0; k < 10; ++k)
            f.fakes.random.values << (k < questions.size() ? (questions[k] + 0.5) / (n + 1) : 0.0);
        f.form->BitBtn1Click();
        for (int k = 0; k < questions.size(); ++k)
            QCOMPARE(f.form->exercise().order(k + 1), questions[k]);
        f.fakes.sound.calls.clear();
        f.fakes.sleeper.pauses.clear();
    }

    void clickNext(WindowFixture &f) { QTest::mouseClick(f.form->BitBtn2, Qt::LeftButton); }

    // Clicks where a pointer would land: on the editor when it stands over the cell.
    void clickCell(WindowFixture &f, int task, Qt::MouseButton button = Qt::LeftButton)
    {
        QWidget *viewport = f.form->SG1->viewport();
        const QPoint at = cellCentre(f.form->SG1, task);
        QWidget *target = viewport->childAt(at);
        if (target)
            QTest::mouseClick(target, button, {}, target->mapFrom(viewport, at));
        else
            QTest::mouseClick(viewport, button, {}, at);
    }

    // The in-place editor standing over the grid's current cell, when there is one.
    QWidget *editorOverCurrent(WindowFixture &f)
    {
        QWidget *editor = f.form->SG1->indexWidget(f.form->SG1->currentIndex());
        return editor && editor->isVisible() ? editor : nullptr;
    }

    QString resultFile(WindowFixture &f)
    {
        QFile file(f.path("rezultat.txt"));
        return file.open(QIODevice::ReadOnly) ? textfile::decode(file.readAll()) : QString();
    }
};
