// Whole lessons at once, on the editor page: a lesson made from a list of words, a folder of
// pictures and sounds or a vocabulary file (each previewed before anything is written), a
// lesson added from an archive (the checker's findings shown first) and one written to an
// archive, and the voice and pace the questions are spoken in. The same actions are in the
// window's "Занятие" menu and behind the page's button; a list, a folder, a vocabulary file or an
// archive dropped on the lesson list does the same. Each lesson added is one step of the history.
#pragma once

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class DraftSource;
class LessonPanel;
class QMenu;
class QMimeData;
class QWidget;
class SoundOutput;

namespace edit {
class History;
struct NewTask;
struct Place;
}

class WholeLessons : public QObject
{
    Q_OBJECT
public:
    enum Kind { FromList, FromFolder, FromVocabulary, ImportArchive, ExportLesson, ChooseVoice };
    struct Entry
    {
        Kind kind;
        const char *id;
        QString text; // as the menus show it, with its "&" letter
        QKeySequence shortcut;
    };
    // The actions in the order the menus list them.
    static const QList<Entry> &entries();

    // `lessons`: the page's lesson list (the lesson to export, where a lesson added shows).
    WholeLessons(SoundOutput &sound, LessonPanel *lessons, QWidget *page);

    void setHistory(edit::History *history) { m_history = history; }
    void openBase(const QString &baseDir) { m_base = baseDir; }
    // Asked before each action (the page keeps the typed text first); it goes ahead on true.
    void setBeforeStep(std::function<bool()> check) { m_beforeStep = std::move(check); }

    // The page's button menu, one item per entry.
    QMenu *menu() const { return m_menu; }
    void run(Kind kind);
    // By the entry's id; false for an id no entry has.
    bool run(const QString &id);

    // What a drop on the lesson list is taken as: the path of one local file or folder of a kind
    // an action takes, or empty.
    static QString droppedPath(const QMimeData *data);
    // A list, folder, vocabulary file or archive (dropped, or given otherwise) taken by what it is.
    void take(const QString &path);

signals:
    // A lesson was added (first time, not by undo): where, for the page to show it.
    void lessonAdded(const edit::Place &place);
    // Something was written to the base folder.
    void changed();
    void status(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool mayStart();
    // The preview of a list (a file given, or chosen in the preview, or text pasted there), a
    // folder, a vocabulary file; on "Создать занятие" the lesson is built.
    void fromList(const QString &file);
    void fromFolder(const QString &folder);
    void fromVocabulary(const QString &file);
    void preview(DraftSource *source, const QString &title, const QString &how);
    void importArchive(const QString &file);
    void exportLesson();
    void chooseVoice();
    // `tasks` built into a lesson named `name` and added as the step `how` (%1: the name).
    void buildLesson(const QList<edit::NewTask> &tasks, const QString &name, const QString &how);

    SoundOutput &m_sound;
    LessonPanel *m_lessons;
    QWidget *m_page;
    edit::History *m_history = nullptr;
    QString m_base;
    std::function<bool()> m_beforeStep;
    QMenu *m_menu;
};
