// The editor page's lesson column: the lessons of menu.txt (new, rename, up, down, to the bin,
// every question brought to one loudness) and the checker's findings for the chosen one.
#pragma once

#include <QGroupBox>
#include <QStringList>

#include <functional>
#include <memory>

class QListWidget;
class QMenu;
class QPushButton;
class QVBoxLayout;

namespace edit {
class History;
class Menu;
struct Place;
}

class LessonPanel : public QGroupBox
{
    Q_OBJECT
public:
    // The checker's findings for one lesson (menu line), one text each.
    using FindingsSource = std::function<QStringList(const QString &baseDir, const QString &menuLine)>;

    explicit LessonPanel(QWidget *parent = nullptr);
    ~LessonPanel() override;

    void openBase(const QString &baseDir);
    // Where the steps on the lessons go, to be undone.
    void setHistory(edit::History *history) { m_history = history; }
    // The list read again after a step was undone or done again, the lesson it was on chosen
    // (by its folder, else its row).
    void showPlace(const edit::Place &place);
    void setFindingsSource(FindingsSource source) { m_findingsSource = std::move(source); }
    // Asked before another lesson is chosen and before every step on the lessons (the page keeps
    // the typed text first); the lesson stays when it answers false.
    void setBeforeLeaving(std::function<bool()> check) { m_beforeLeaving = std::move(check); }
    int currentLesson() const;
    // The menu line of the chosen lesson; empty when none is chosen.
    QString currentLine() const;
    // A button under the others that opens `menu` (the whole-lesson actions).
    void addMenuButton(const QString &text, const char *name, QMenu *menu);
    void selectLesson(int row);
    // The checker's findings for the chosen lesson, read again.
    void showFindings();

signals:
    // Another lesson was chosen (or the list read again): its folder, ready to edit, or empty
    // when it has none (a missing folder, the empty line that names the base folder); `row` is
    // -1 when no lesson is chosen.
    void lessonChosen(const QString &folder, int row);
    // A change went to disk.
    void changed();
    // A line for the window's status bar.
    void status(const QString &text);

private:
    void refresh(int select);
    void rowChosen(int row);
    void chosen();
    bool mayLeave();
    void createLesson();
    void renameLesson();
    void moveLesson(int by);
    void removeLesson();
    void levelLoudness();
    QString askLessonName(const QString &title, const QString &start);
    void finishStep(bool done, int select);

    QString m_base;
    std::unique_ptr<edit::Menu> m_menu;
    edit::History *m_history = nullptr;
    FindingsSource m_findingsSource;
    std::function<bool()> m_beforeLeaving;
    int m_shownRow = -1;
    QListWidget *m_list;
    QListWidget *m_findings;
    QList<QPushButton *> m_needLesson;
    QVBoxLayout *m_buttons = nullptr;
    QWidget *m_findingsCaption = nullptr;
};
