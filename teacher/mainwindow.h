// The teacher's main window: a base folder opened from the File menu (remembered for next time),
// one page per view in tabs (Lessons: the checker; Results: the class's results), menus and
// shortcuts. New views are added as further pages.
#pragma once

#include "platform/seams.h"
#include "quiz/regional.h"

#include <QMainWindow>

#include <functional>

class EditorView;
class LessonsView;
class QLabel;
class QTabWidget;
class ResultsView;

class TeacherWindow : public QMainWindow
{
    Q_OBJECT
public:
    TeacherWindow(SoundOutput &sound, std::function<bool()> soundDeviceMissing, QWidget *parent = nullptr);

    // Opens a base folder: checks its lessons, reads its results, remembers it. False (and a
    // message in the window) when the folder does not exist.
    bool openBase(const QString &dir);
    const QString &baseDir() const { return m_baseDir; }

    // Checks the lessons again (after files were changed by hand).
    void recheck();

    QTabWidget *pages() const { return m_pages; }
    LessonsView *lessonsView() const { return m_lessons; }
    ResultsView *resultsView() const { return m_results; }
    EditorView *editorView() const { return m_editor; }

    // The remembered base folder, empty when none.
    static QString rememberedBase();

    // Settings for the date order of the results file; tests pin them.
    void setRegionalSettings(const exercise::RegionalSettings &settings) { m_regional = settings; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void buildMenus();
    void chooseBase();
    void chooseCsv();
    void choosePdf();
    void showAbout();

    QString m_baseDir;
    exercise::RegionalSettings m_regional;
    QTabWidget *m_pages;
    LessonsView *m_lessons;
    ResultsView *m_results;
    EditorView *m_editor;
    QLabel *m_noBase;
};
