/*
 * Carries out the editor's whole-lesson actions from start to finish: it asks for a file or
 * folder, shows a preview or the checker's findings, does the slow work under a progress dialog
 * and records the result in the history. The menu, an entry's id and a drop on the lesson list
 * lead to the same private methods, each way in passing mayStart first. The three draft sources
 * share preview and buildLesson, while an archive goes through importArchive; both routes end in
 * an AddWholeLessonStep that commits the prepared lesson. setHistory and openBase have to be
 * called before an action can start.
 */
#include "teacher/editor/wholelessons.h"

#include "lessonbase/lesson.h"
#include "platform/displaytext.h"
#include "platform/files.h"
#include "platform/plural.h"
#include "platform/safefile.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/handlers.h"
#include "platform/widgets/owndialog.h"
#include "teacher/editor/archivedialog.h"
#include "teacher/editor/draftdialog.h"
#include "teacher/editor/draftsources.h"
#include "teacher/editor/editorparts.h"
#include "teacher/editor/history.h"
#include "teacher/editor/lessonarchive.h"
#include "teacher/editor/lessonbuild.h"
#include "teacher/editor/lessonimport.h"
#include "teacher/editor/lessonpanel.h"
#include "teacher/editor/loudness/loudness.h"
#include "teacher/editor/voicedialog.h"
#include "teacher/editor/wholelessonstep.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>

#include <memory>

namespace {

// These strings name the remembered folders: startFolder looks for "folders/archive" in the
// settings, for example, so changing one loses the folder kept under it. Import and export have
// separate kinds and so remember separate folders.
const QString archiveKind = QStringLiteral("archive");
const QString folderKind = QStringLiteral("lessonFolder");
const QString vocabularyKind = QStringLiteral("vocabulary");
const QString exportKind = QStringLiteral("export");
const QString archiveFilter = QStringLiteral("Занятия Velgo (*.zip *.ZIP);;Все файлы (*)");

// The work's progress, modal over the page while the work runs on the page's own thread: shown at
// once (the work takes a second or a few), each step lets the window repaint and the "Отмена"
// button be pressed.
class Progress
{
public:
    // Minimum and maximum are both 0 at first, so the bar shows a busy state until the first step
    // gives it a range.
    Progress(QWidget *parent, const QString &title, const QString &label) : m_dialog(label, QStringLiteral("Отмена"), 0, 0, parent)
    {
        m_dialog.setObjectName(QStringLiteral("wholeLessonProgress"));
        m_dialog.setWindowTitle(title);
        // step runs the event loop in the middle of the work; without the modality the teacher
        // could use the page's window then and start a second action inside the first.
        m_dialog.setWindowModality(Qt::WindowModal);
        m_dialog.setMinimumDuration(0);
        // Left to itself the dialog would reset and hide on reaching its maximum, though work can
        // follow the last count, as when exportLesson writes the packed archive to disk.
        m_dialog.setAutoClose(false);
        m_dialog.setAutoReset(false);
        // QProgressDialog makes the bar and the button itself, so they are found by type to get
        // their names for screen readers.
        if (auto *bar = m_dialog.findChild<QProgressBar *>())
            bar->setAccessibleName(QStringLiteral("Сделано"));
        if (auto *cancel = m_dialog.findChild<QPushButton *>())
            cancel->setAccessibleName(QStringLiteral("Отменить: %1").arg(title));
        m_dialog.show();
        QCoreApplication::processEvents();
    }
    // False once "Отмена" was pressed.
    bool step(qint64 done, qint64 total)
    {
        // The bar counts to a thousand: an archive's bytes do not fit an int.
        m_dialog.setMaximum(1000);
        // Scaled in 64 bits before the cast to int: 1500 of 6000 bytes gives 250. A count past the
        // total stays at 1000, and a total of 0 shows 0 instead of dividing by zero.
        m_dialog.setValue(total > 0 ? int(std::clamp<qint64>(done * 1000 / total, 0, 1000)) : 0);
        QCoreApplication::processEvents();
        return !m_dialog.wasCanceled();
    }
    void setLabel(const QString &text) { m_dialog.setLabelText(text); }

private:
    QProgressDialog m_dialog;
};

// The work run as every step is (a failure in the error box); "Отмена" pressed in its progress
// is no failure: nothing was made, and the status line says so. True when it was done.
bool runWork(WholeLessons *owner, const std::function<void()> &work)
{
    bool cancelled = false;
    // edit::Cancelled is caught inside the handler, so runHandler sees a normal return and shows
    // no error box. It then reports success, and only the flag tells a cancel from finished work.
    const bool done = runHandler([&] {
        try {
            work();
        } catch (const edit::Cancelled &) {
            cancelled = true;
        }
    });
    // The work has returned or been unwound by now, so the progress dialog it held is gone before
    // the status line changes.
    if (cancelled)
        emit owner->status(QStringLiteral("Отменено: ничего не изменилось."));
    return done && !cancelled;
}

QString documentsFolder()
{
    // The system may name no documents folder, or one that does not exist; the home folder stands
    // in for both.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

// Where the dialogs of one kind open: where the last such file went or came from, else the
// teacher's documents (never the base folder, where every pupil can write).
QString startFolder(const QString &kind)
{
    return QSettings().contains(QStringLiteral("folders/") + kind) ? edit::lastFolder(kind) : documentsFolder();
}

// A lesson's name as a file name on any system.
QString fileNameFor(const QString &lesson)
{
    // simplified() first turns tabs and line breaks into single spaces and trims the ends; then
    // each forbidden character becomes "_". The name Урок 1: "Кто?" gives Урок 1_ _Кто__ this way.
    QString out;
    for (const QChar c : lesson.simplified())
        out += QStringLiteral("\\/:*?\"<>|").contains(c) || c.unicode() < 32 ? QChar(u'_') : c;
    // The cut to 100 comes before the caller adds ".zip", so a long name cannot lose its
    // extension.
    return out.isEmpty() ? QStringLiteral("занятие") : out.left(100);
}

QString withZip(const QString &path)
{
    // "a.ZIP" stays as it is, while "lesson.v2" becomes "lesson.v2.zip": only a final ".zip"
    // counts as the extension.
    return path.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive) ? path : path + QStringLiteral(".zip");
}

} // namespace

const QList<WholeLessons::Entry> &WholeLessons::entries()
{
    // Built on the first call and kept, so the returned reference stays valid. An id serves twice:
    // run finds the action by it, and the button menu's item is named after it, as in
    // "importLessonItem".
    static const QList<Entry> all = {
        {FromList, "lessonFromList", QStringLiteral("Занятие из &списка…"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L)},
        {FromFolder, "lessonFromFolder", QStringLiteral("Занятие из &папки…"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F)},
        {FromVocabulary, "lessonFromVocabulary", QStringLiteral("Занятие из &словаря KVTML…"),
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K)},
        {ImportArchive, "importLesson", QStringLiteral("&Импорт занятия…"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O)},
        {ExportLesson, "exportLesson", QStringLiteral("&Экспорт занятия…"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E)},
        {ChooseVoice, "speechVoice", QStringLiteral("&Голос и темп речи…"), QKeySequence()},
    };
    return all;
}

WholeLessons::WholeLessons(SoundOutput &sound, LessonPanel *lessons, QWidget *page)
    : QObject(page), m_sound(sound), m_lessons(lessons), m_page(page), m_menu(new QMenu(page))
{
    m_menu->setObjectName(QStringLiteral("wholeLessonsMenu"));
    for (const Entry &e : entries()) {
        // A separator before these two leaves three groups: the four actions that add a lesson,
        // the export, and the voice.
        if (e.kind == ExportLesson || e.kind == ChooseVoice)
            m_menu->addSeparator();
        QAction *action = m_menu->addAction(e.text, this, [this, kind = e.kind] { run(kind); });
        action->setObjectName(QLatin1String(e.id) + QStringLiteral("Item"));
    }
    // A file or folder dropped on the lesson list.
    if (auto *list = lessons->findChild<QWidget *>(QStringLiteral("lessonList"))) {
        list->setAcceptDrops(true);
        if (auto *area = qobject_cast<QAbstractScrollArea *>(list)) {
            // A scroll area receives drags and drops through its viewport, so dropping is allowed
            // and the filter installed there; eventFilter then sees these events before the list
            // does.
            area->viewport()->setAcceptDrops(true);
            area->viewport()->installEventFilter(this);
        }
    }
}

bool WholeLessons::run(const QString &id)
{
    // True only means that the id is known: the action itself may have been refused by mayStart or
    // cancelled in a dialog.
    for (const Entry &e : entries()) {
        if (QLatin1String(e.id) == id) {
            run(e.kind);
            return true;
        }
    }
    return false;
}

bool WholeLessons::mayStart()
{
    // importArchive and buildLesson dereference m_history without a check of their own and rely on
    // this one.
    if (!m_history)
        return false;
    if (m_base.isEmpty()) {
        dialogs::inform(m_page, QStringLiteral("Занятие"), QStringLiteral("Сначала откройте папку базы: Файл → Открыть базу… (Ctrl+O)."));
        return false;
    }
    // Asked last, so the page is not troubled for an action that could not start anyway. With no
    // check set the action goes ahead.
    return !m_beforeStep || m_beforeStep();
}

void WholeLessons::run(Kind kind)
{
    if (!mayStart())
        return;
    // In the cases below an empty path means the dialog was closed without a choice, and the
    // action ends there quietly.
    switch (kind) {
    case ImportArchive: {
        const QString file = dialogs::openFile(m_page, QStringLiteral("Импорт занятия"), archiveFilter, startFolder(archiveKind));
        if (!file.isEmpty())
            importArchive(file);
        break;
    }
    case ExportLesson:
        exportLesson();
        break;
    case ChooseVoice:
        chooseVoice();
        break;
    case FromList:
        // An empty path makes fromList skip the reading and open the preview with nothing loaded
        // yet.
        fromList(QString());
        break;
    case FromFolder: {
        const QString folder = dialogs::folder(m_page, QStringLiteral("Папка с картинками и звуками занятия"), edit::lastFolder(folderKind));
        if (!folder.isEmpty())
            fromFolder(folder);
        break;
    }
    case FromVocabulary: {
        const QString file = dialogs::openFile(m_page, QStringLiteral("Словарь KVTML"),
                                               QStringLiteral("Словари KVTML (*.kvtml *.KVTML);;Все файлы (*)"), edit::lastFolder(vocabularyKind));
        if (!file.isEmpty())
            fromVocabulary(file);
        break;
    }
    }
}

QString WholeLessons::droppedPath(const QMimeData *data)
{
    // Several files at once are refused whole rather than the first being taken, and so is a link
    // that is not a local file.
    if (!data || !data->hasUrls() || data->urls().size() != 1 || !data->urls().first().isLocalFile())
        return {};
    const QString path = data->urls().first().toLocalFile();
    const QFileInfo info(path);
    const QString suffix = info.suffix().toLower();
    // This list and the branches in take belong together: take sends every suffix it does not know
    // to fromList, so a new kind of file needs a place in both.
    if (info.isDir() || suffix == QLatin1String("zip") || suffix == QLatin1String("kvtml") || suffix == QLatin1String("txt")
        || suffix == QLatin1String("csv") || suffix == QLatin1String("tsv") || suffix == QLatin1String("tab"))
        return path;
    return {};
}

void WholeLessons::take(const QString &path)
{
    if (!mayStart())
        return;
    const QFileInfo info(path);
    const QString suffix = info.suffix().toLower();
    // The folder test comes first, so a folder named "animals.zip" is read as a folder and not as
    // an archive.
    if (info.isDir())
        fromFolder(path);
    else if (suffix == QLatin1String("zip"))
        importArchive(path);
    else if (suffix == QLatin1String("kvtml"))
        fromVocabulary(path);
    else
        fromList(path);
}

void WholeLessons::fromList(const QString &file)
{
    auto *source = new ListSource;
    // Until preview is called the source belongs to this method, so a file that cannot be read
    // means deleting it here.
    if (!file.isEmpty() && !runHandler([&] { source->openFile(file); })) {
        delete source;
        return;
    }
    // %1 stays unfilled on purpose: AddWholeLessonStep replaces it in both lines with the lesson's
    // name, shortened to 40 characters if longer.
    preview(source, QStringLiteral("Занятие из списка"), QStringLiteral("Занятие «%1» из списка\nсоздание занятия «%1» из списка"));
}

void WholeLessons::fromFolder(const QString &folder)
{
    // The other callers pass a file's path, whose folder is the one to remember. The added "."
    // gives the chosen folder that same form; without it the path would end in the folder's own
    // name.
    edit::rememberFolder(folderKind, QDir(folder).filePath(QStringLiteral(".")));
    DraftSource *source = nullptr;
    // The constructor runs inside runHandler, so its failure is reported there, source stays null
    // and no preview opens.
    if (runHandler([&] { source = new FolderSource(folder); }))
        preview(source, QStringLiteral("Занятие из папки"), QStringLiteral("Занятие «%1» из папки\nсоздание занятия «%1» из папки"));
}

void WholeLessons::fromVocabulary(const QString &file)
{
    edit::rememberFolder(vocabularyKind, file);
    DraftSource *source = nullptr;
    if (runHandler([&] { source = new VocabularySource(file); }))
        preview(source, QStringLiteral("Занятие из словаря KVTML"),
                QStringLiteral("Занятие «%1» из словаря\nсоздание занятия «%1» из словаря"));
}

void WholeLessons::preview(DraftSource *source, const QString &title, const QString &how)
{
    DraftDialog dialog(title, m_base, source, m_page);
    if (!dialogs::run(dialog, dialog.summary()))
        return;
    QList<edit::NewTask> tasks;
    for (const edit::TaskDraft &draft : dialog.chosenDrafts())
        tasks.append(edit::NewTask::from(draft));
    buildLesson(tasks, dialog.lessonName(), how);
}

bool WholeLessons::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both events.
        auto *drag = static_cast<QDragMoveEvent *>(event);
        if (!droppedPath(drag->mimeData()).isEmpty())
            drag->acceptProposedAction();
        else
            drag->ignore();
        // The event ends here whether accepted or ignored, so the list's own drag handling cannot
        // change the answer.
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        const QString path = droppedPath(drop->mimeData());
        // A drop that no action takes is passed on to the list itself.
        if (path.isEmpty())
            return false;
        drop->acceptProposedAction();
        // Not inside the drop: the file manager waits for the drop to end, and the work asks things.
        QMetaObject::invokeMethod(this, [this, path] { take(path); }, Qt::QueuedConnection);
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}

// The archive unpacked into a hidden folder of the base and checked there; the teacher sees the
// findings and the name, then the lesson is added as one step, or thrown away.
void WholeLessons::importArchive(const QString &file)
{
    // Remembered before the archive is read, so the next dialog opens here even if this import
    // fails or is declined.
    edit::rememberFolder(archiveKind, file);
    const QString shownName = QFileInfo(file).fileName();
    // Shared because the step's commit function holds the import too. The step drops its copy
    // after the first commit, and this one is still needed to discard the import when the step
    // fails.
    std::shared_ptr<edit::LessonImport> import;
    const bool unpacked = runWork(this, [&] {
        const QByteArray zip = edit::readArchiveFile(file);
        Progress progress(m_page, QStringLiteral("Распаковка занятия"), QStringLiteral("Распаковываю «%1»…").arg(shownName));
        import = std::make_shared<edit::LessonImport>(m_base, zip, shownName,
                                                      [&](qint64 done, qint64 total) { return progress.step(done, total); });
    });
    if (!unpacked || !import)
        return;
    ArchiveDialog dialog(m_base, shownName, import->proposedName(), import->report(), m_page);
    // Both texts are filled in by one arg call, so a "%2" inside the file name is not taken for a
    // placeholder.
    const QString asked = QStringLiteral("%1\n%2").arg(shownName, dialog.findings().join(u'\n'));
    if (!dialogs::run(dialog, asked)) {
        import->discard();
        emit status(QStringLiteral("Занятие из «%1» не добавлено.").arg(shownName));
        return;
    }
    const QString name = dialog.lessonName();
    edit::AddWholeLessonStep *step = nullptr;
    const bool added = runHandler([&] {
        step = new edit::AddWholeLessonStep(*m_history, m_base, name, QStringLiteral("Импорт занятия «%1»\nимпорт занятия «%1»"),
                                            [import](const QString &as) { return import->commit(as); });
        m_history->run(step);
    });
    // A failed step leaves the unpacked lesson unused, so it is thrown away just as when the
    // teacher declines it.
    if (!added) {
        import->discard();
        return;
    }
    // The place is read only after the step has run, because its first apply is what records the
    // folder and the menu line.
    emit lessonAdded(step->place());
    emit changed();
    emit status(QStringLiteral("Занятие «%1» добавлено из «%2» (Ctrl+Z уберёт его).").arg(name, shownName));
}

// The chosen lesson written to one archive, where the teacher says (their documents at first),
// through a temporary file renamed over the target only once every byte is on the disk.
void WholeLessons::exportLesson()
{
    const int row = m_lessons->currentLesson();
    const QString line = m_lessons->currentLine();
    if (row < 0 || line.isEmpty()) {
        dialogs::inform(m_page, QStringLiteral("Экспорт занятия"), QStringLiteral("Выберите в списке занятие, которое нужно сохранить в файл."));
        return;
    }
    const QString chosen = dialogs::saveFile(m_page, QStringLiteral("Экспорт занятия"),
                                             QDir(startFolder(exportKind)).filePath(fileNameFor(line) + QStringLiteral(".zip")),
                                             QStringLiteral("Занятия Velgo (*.zip)"));
    if (chosen.isEmpty())
        return;
    const QString path = withZip(chosen);
    QStringList leftOut;
    qint64 size = 0;
    // The target is written only after packing has returned, so a cancel during packing leaves an
    // existing file at that path untouched.
    const bool saved = runWork(this, [&] {
        Progress progress(m_page, QStringLiteral("Упаковка занятия"), QStringLiteral("Сохраняю занятие «%1»…").arg(line));
        const QByteArray zip = edit::exportLesson(m_base, line, [&](qint64 done, qint64 total) { return progress.step(done, total); },
                                                  &leftOut);
        files::writeWholeFile(path, zip);
        // The size is copied out because the packed bytes are gone when the work returns, and the
        // status line needs it.
        size = zip.size();
    });
    if (!saved)
        return;
    // Unlike the import, the export remembers its folder only after the file was saved.
    edit::rememberFolder(exportKind, path);
    emit status(QStringLiteral("Занятие «%1» сохранено в %2 (%3).").arg(line, QDir::toNativeSeparators(path), displaytext::byteSize(size)));
    if (!leftOut.isEmpty())
        dialogs::inform(m_page, QStringLiteral("Экспорт занятия"),
                        QStringLiteral("Занятие сохранено без того, что викторина не открывает: %1.").arg(leftOut.join(QStringLiteral(", "))));
}

void WholeLessons::chooseVoice()
{
    // The dialog is constructed inside runHandler so that a failure there is reported, and held by
    // a pointer so that it outlives the handler.
    std::unique_ptr<VoiceDialog> dialog;
    if (!runHandler([&] { dialog = std::make_unique<VoiceDialog>(m_sound, edit::speechVoiceFor(m_base), m_page); }))
        return;
    const edit::SpeechVoice before = edit::speechVoiceFor(m_base);
    if (!dialogs::run(*dialog, before.libraryName()))
        return;
    const edit::SpeechVoice chosen = dialog->voice();
    // The voice is stored for this base and read again by buildLesson, so it applies to lessons
    // built later. It is no step of the history, so undo does not bring the old voice back.
    edit::rememberSpeechVoice(m_base, chosen);
    emit status(QStringLiteral("Голос для этой базы: %1, %2.")
                    .arg(chosen.libraryName(), counted(chosen.wordsPerMinute, QStringLiteral("слово"), QStringLiteral("слова"),
                                                       QStringLiteral("слов")) + QStringLiteral(" в минуту")));
}

void WholeLessons::buildLesson(const QList<edit::NewTask> &tasks, const QString &name, const QString &how)
{
    // The step lets go of its copy once it has committed, so this pointer keeps the build alive
    // for the task count and the notes read at the end.
    std::shared_ptr<edit::LessonBuild> build;
    const bool built = runWork(this, [&] {
        Progress progress(m_page, QStringLiteral("Создание занятия"), QStringLiteral("Создаю занятие «%1»…").arg(name));
        build = std::make_shared<edit::LessonBuild>(m_base, tasks, edit::speechVoiceFor(m_base), [&](int done, int total) {
            // Here done and total count pieces of the build, not bytes: 3 of 12 reads "готово 3 из
            // 12" and puts the bar at 250.
            progress.setLabel(QStringLiteral("Создаю занятие «%1»: готово %2 из %3.").arg(name).arg(done).arg(total));
            return progress.step(done, total);
        });
    });
    if (!built || !build)
        return;
    edit::AddWholeLessonStep *step = nullptr;
    if (!runHandler([&] {
            step = new edit::AddWholeLessonStep(*m_history, m_base, name, how, [build](const QString &as) { return build->commit(as); });
            m_history->run(step);
        }))
        return;
    emit lessonAdded(step->place());
    emit changed();
    emit status(QStringLiteral("Занятие «%1» создано: %2 (Ctrl+Z уберёт его).")
                    .arg(name, counted(build->taskCount(), QStringLiteral("задание"), QStringLiteral("задания"), QStringLiteral("заданий"))));
    // The notes are gathered and shown after the lesson is in place: they tell the teacher about
    // it and do not hold it back.
    QStringList told;
    for (const edit::BuildNote &note : build->notes())
        told.append(QStringLiteral("Задание %1 (%2): %3").arg(note.task).arg(note.origin, note.text));
    if (const QString note = edit::levellingNote(); !note.isEmpty())
        told.append(note);
    if (!told.isEmpty())
        dialogs::inform(m_page, QStringLiteral("Новое занятие"), told.join(u'\n'));
}
