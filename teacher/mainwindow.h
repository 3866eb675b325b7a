// The teacher's main window: a base folder opened from the File menu (remembered for next time),
// one page per view in tabs (Lessons: the checker; Results: the class's results), menus and
// shortcuts. New views are added as further pages.
#pragma once

#include "lessonbase/regional.h"
#include "platform/seams.h"

#include <QMainWindow>
#include <QTimer>

#include <functional>
#include <memory>

namespace check {
class BaseCheck;
}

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
    ~TeacherWindow() override;

    // Opens a base folder: checks its lessons, reads its results, remembers it. False (and a
    // message in the window) when the folder does not exist.
    bool openBase(const QString &dir);
    const QString &baseDir() const { return m_baseDir; }

    // Checks the lessons again (after files were changed by hand).
    void recheck();

    QTabWidget *pages() const { return m_pages; }
    LessonsView *lessonsView() const { return m_lessons; }
    // The two pages built on first use: asking for one builds it.
    ResultsView *resultsView();
    EditorView *editorView();
    // Whether the lessons of the base opened last are still being checked.
    bool checking() const { return m_check != nullptr; }

    // The remembered base folder, empty when none.
    static QString rememberedBase();

    // Settings for the date order of the results file; tests pin them.
    void setRegionalSettings(const regional::RegionalSettings &settings) { m_regional = settings; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void buildMenus();
    void checkNextLesson();
    void chooseBase();
    void showAbout();

    SoundOutput &m_sound;
    QString m_baseDir;
    regional::RegionalSettings m_regional;
    QTabWidget *m_pages;
    LessonsView *m_lessons;
    QWidget *m_resultsPage;
    QWidget *m_editorPage;
    ResultsView *m_results = nullptr;
    EditorView *m_editor = nullptr;
    QLabel *m_noBase;
    std::unique_ptr<check::BaseCheck> m_check;
    QTimer m_checkStep;
};
