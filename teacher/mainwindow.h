// The teacher's main window: a base folder opened from the File menu (remembered for next time),
// one page per view in tabs (Lessons: the checker; Results: the class's results, a module loaded
// on first use; the lesson editor), menus and shortcuts, the handbook (F1), and the window's
// size, place and splitters remembered. New views are added as further pages.
#pragma once

#include "lessonbase/regional.h"
#include "platform/seams.h"

#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>

namespace check {
class BaseCheck;
}

namespace edit {
class History;
}

class EditorView;
class QAction;
class QDockWidget;
class HandbookWindow;
class LessonsView;
class PageModule;
class QLabel;
class QSessionManager;
class QSplitter;
class QTabWidget;
class TeacherPage;

class TeacherWindow : public QMainWindow
{
    Q_OBJECT
public:
    TeacherWindow(SoundOutput &sound, std::function<bool()> soundDeviceMissing, QWidget *parent = nullptr);
    ~TeacherWindow() override;

    // Opens a base folder: checks its lessons, reads its results, remembers it. False (and a
    // message in the window) when the folder does not exist, or when the text being typed in
    // the editor can be neither kept nor left.
    bool openBase(const QString &dir);
    const QString &baseDir() const { return m_baseDir; }

    // Shows the window maximized on a screen up to 1366 pixels wide (a school's), else at the
    // size and place it had last time.
    void showAsRemembered();

    // Checks the lessons again (after files were changed by hand).
    void recheck();

    QTabWidget *pages() const { return m_pages; }
    LessonsView *lessonsView() const { return m_lessons; }
    // The two pages built on first use: asking for one builds it. The Results page is null when
    // its module cannot be loaded (the tab says why).
    TeacherPage *resultsPage();
    EditorView *editorView();
    // Whether the lessons of the base opened last are still being checked (or wait for the
    // window to show).
    bool checking() const { return m_checkPending || m_check != nullptr; }
    // The editing steps since the base folder was opened (undo, redo).
    edit::History *history() const { return m_history; }
    HandbookWindow *handbook();

    // The remembered base folder, empty when none.
    static QString rememberedBase();

    // Settings for the date order of the results file; tests pin them.
    void setRegionalSettings(const regional::RegionalSettings &settings) { m_regional = settings; }

    // What the desktop's log-out asks of the program: the typed text kept (connected to
    // QGuiApplication::commitDataRequest); the log-out is cancelled when it cannot be kept and
    // the teacher does not let it go (or cannot be asked).
    void commitData(QSessionManager &manager);
    // The same without the session manager: true when the log-out may go on. `mayAsk`: whether
    // the desktop lets the program ask the teacher.
    bool keepForLogout(bool mayAsk);

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void buildMenus();
    void addPageActions(QMenu *file, int tab, PageModule &module);
    void checkNextLesson();
    void chooseBase();
    void showAbout();
    void showHelp();
    void toggleHistory(bool shown);
    void updateUndoActions();
    void pageChosen(int index);
    // Whether the editor's typed text is kept (or may go): true when the window may leave it.
    bool editorMayLeave(bool closing);
    void updateTitle();
    void rememberSplitters(QWidget *page, const QString &group);

    SoundOutput &m_sound;
    QString m_baseDir;
    regional::RegionalSettings m_regional;
    QTabWidget *m_pages;
    LessonsView *m_lessons;
    QWidget *m_resultsTab;
    QWidget *m_editorTab;
    std::unique_ptr<PageModule> m_resultsModule;
    TeacherPage *m_results = nullptr;
    EditorView *m_editor = nullptr;
    edit::History *m_history;
    HandbookWindow *m_handbook = nullptr;
    QDockWidget *m_historyDock = nullptr;
    QAction *m_undo = nullptr;
    QAction *m_redo = nullptr;
    QLabel *m_noBase;
    int m_shownPage = 0;
    // The splitters whose widths are remembered, with their settings' keys.
    QList<QPair<QPointer<QSplitter>, QString>> m_splitters;
    std::unique_ptr<check::BaseCheck> m_check;
    bool m_checkPending = false;
    bool m_painted = false;
    QTimer m_checkStep;
};
