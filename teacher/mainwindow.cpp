#include "teacher/mainwindow.h"

#include "platform/files.h"
#include "platform/picturefile.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/handlers.h"
#include "teacher/editor/editorview.h"
#include "teacher/editor/history.h"
#include "teacher/editor/wholelessons.h"
#include "teacher/handbook.h"
#include "teacher/lessons/checker.h"
#include "teacher/lessons/lessonsview.h"
#include "teacher/page.h"
#include "teacher/pagemodule.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDockWidget>
#include <QEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QSessionManager>
#include <QSettings>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QUndoStack>
#include <QUndoView>
#include <QVBoxLayout>

namespace {
const char *const baseKey = "base";
const char *const geometryKey = "window/geometry";
// The editor's page, third of the tabs.
constexpr int editorTab = 2;
// Screens up to this wide (a school's 1024, 1280 or 1366 pixels) get the whole screen.
constexpr int smallScreenWidth = 1366;
// The handbook's section for each page, in tab order.
const QStringList pageSections = {QStringLiteral("lessons"), QStringLiteral("results"), QStringLiteral("editor")};

// A page in a scroll area of its own: should a page ever need more room than a small screen
// gives, it scrolls instead of widening the window beyond the screen or cutting its side off.
QScrollArea *scrolled(QWidget *page, QWidget *parent)
{
    auto *area = new QScrollArea(parent);
    area->setWidget(page);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    return area;
}

// A page made inside its (perhaps showing) tab is shown and laid out at once, not on the next
// turn of the event loop: what asked for it may print its charts straight away.
void showNow(QWidget *tab, QWidget *page)
{
    page->show();
    tab->layout()->activate();
}
} // namespace

TeacherWindow::TeacherWindow(SoundOutput &sound, std::function<bool()> soundDeviceMissing, QWidget *parent)
    : QMainWindow(parent)
    , m_sound(sound)
    , m_regional(regional::RegionalSettings::fromLocale(QLocale::system()))
    , m_pages(new QTabWidget(this))
    , m_lessons(new LessonsView(sound, std::move(soundDeviceMissing)))
    , m_resultsTab(new QWidget)
    , m_editorTab(new QWidget)
    , m_resultsModule(std::make_unique<PageModule>(QStringLiteral("results"), QStringLiteral("velgo-teacher-results")))
    , m_history(new edit::History(this))
    , m_noBase(new QLabel(this))
{
    setWindowTitle(QStringLiteral("Velgo: учитель[*]"));
    QIcon icon;
    icon.addPixmap(picturefile::readPixmap(QStringLiteral(":/teacher/icon.png")));
    setWindowIcon(icon);
    m_pages->setObjectName(QStringLiteral("pages"));
    m_pages->addTab(scrolled(m_lessons, m_pages), QStringLiteral("Занятия"));
    // The Results page (with its charts, in a module of its own) and the editor are built when
    // first opened, so the window shows at once.
    m_pages->addTab(scrolled(m_resultsTab, m_pages), QStringLiteral("Результаты"));
    m_pages->addTab(scrolled(m_editorTab, m_pages), QStringLiteral("Правка занятий"));
    for (QWidget *tab : {m_resultsTab, m_editorTab}) {
        auto *layout = new QVBoxLayout(tab);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    rememberSplitters(m_lessons, QStringLiteral("lessons"));
    connect(m_pages, &QTabWidget::currentChanged, this, &TeacherWindow::pageChosen);
    m_checkStep.setInterval(0);
    connect(&m_checkStep, &QTimer::timeout, this, &TeacherWindow::checkNextLesson);
    setCentralWidget(m_pages);
    // A long folder name is cut rather than widening the window.
    m_noBase->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    statusBar()->addWidget(m_noBase, 1);
    m_noBase->setText(QStringLiteral("Откройте папку базы: Файл → Открыть базу… (Ctrl+O)."));
    buildMenus();
    resize(1100, 760);
}

// Defined here, where check::BaseCheck is a complete type, as deleting the object m_check owns
// requires.
TeacherWindow::~TeacherWindow() = default;

void TeacherWindow::showAsRemembered()
{
    const QScreen *screen = this->screen();
    if (screen && screen->availableGeometry().width() <= smallScreenWidth) {
        showMaximized();
        return;
    }
    restoreGeometry(QSettings().value(geometryKey).toByteArray());
    show();
}

void TeacherWindow::rememberSplitters(QWidget *page, const QString &group)
{
    const QList<QSplitter *> splitters = page->findChildren<QSplitter *>();
    QSettings settings;
    for (int i = 0; i < splitters.size(); ++i) {
        QSplitter *splitter = splitters.at(i);
        const QString key = QStringLiteral("splitters/%1/%2")
                                .arg(group, splitter->objectName().isEmpty() ? QString::number(i) : splitter->objectName());
        const QByteArray state = settings.value(key).toByteArray();
        if (!state.isEmpty())
            splitter->restoreState(state);
        // A column keeps its width when what it shows changes; the teacher's own drag is kept,
        // and written down when the window closes.
        splitter->setChildrenCollapsible(false);
        m_splitters.append({splitter, key});
    }
}
TeacherPage *TeacherWindow::resultsPage()
{
    if (m_results)
        return m_results;
    QLayout *layout = m_resultsTab->layout();
    if (TeacherPageFactory *factory = m_resultsModule->factory()) {
        m_results = factory->createPage(m_resultsTab);
        layout->addWidget(m_results->widget());
        showNow(m_resultsTab, m_results->widget());
        rememberSplitters(m_results->widget(), QStringLiteral("results"));
        if (!m_baseDir.isEmpty())
            m_results->setBase(m_baseDir, m_regional);
    } else if (layout->count() == 0) {
        auto *why = new QLabel(QStringLiteral("Страница результатов не загрузилась: %1.\nПереустановите пакет velgo-teacher.")
                                   .arg(m_resultsModule->error()),
                               m_resultsTab);
        why->setObjectName(QStringLiteral("pageMissing"));
        why->setWordWrap(true);
        why->setTextFormat(Qt::PlainText);
        layout->addWidget(why);
    }
    return m_results;
}

EditorView *TeacherWindow::editorView()
{
    if (!m_editor) {
        m_editor = new EditorView(m_sound, m_history, m_editorTab);
        m_editorTab->layout()->addWidget(m_editor);
        showNow(m_editorTab, m_editor);
        rememberSplitters(m_editor, QStringLiteral("editor"));
        // The editor shows the checker's findings for the lesson it has open, and every change
        // it makes is checked again on the Lessons page too.
        m_editor->setFindingsSource([](const QString &base, const QString &menuLine) {
            QStringList lines;
            for (const check::Finding &f : check::checkLesson(base, menuLine).findings) {
                const QString place = f.task > 0 ? QStringLiteral("задание %1: ").arg(f.task) : QString();
                lines.append(QStringLiteral("%1: %2%3").arg(check::severityName(f.severity), place, f.editorText()));
            }
            return lines;
        });
        connect(m_editor, &EditorView::changed, this, &TeacherWindow::recheck);
        connect(m_editor, &EditorView::textUnsavedChanged, this, &QWidget::setWindowModified);
        connect(m_editor, &EditorView::textUnsavedChanged, this, &TeacherWindow::updateUndoActions);
        connect(m_editor, &EditorView::status, this, [this](const QString &text) { statusBar()->showMessage(text, 8000); });
        if (!m_baseDir.isEmpty())
            m_editor->openBase(m_baseDir);
    }
    return m_editor;
}

HandbookWindow *TeacherWindow::handbook()
{
    if (!m_handbook)
        m_handbook = new HandbookWindow(this);
    return m_handbook;
}

void TeacherWindow::buildMenus()
{
    QMenu *file = menuBar()->addMenu(QStringLiteral("&Файл"));
    file->addAction(QStringLiteral("&Открыть базу…"), QKeySequence::Open, this, &TeacherWindow::chooseBase);
    file->addAction(QStringLiteral("&Проверить занятия заново"), QKeySequence::Refresh, this, &TeacherWindow::recheck);
    file->addSeparator();
    addPageActions(file, 1, *m_resultsModule);
    file->addSeparator();
    file->addAction(QStringLiteral("&Выход"), QKeySequence(Qt::CTRL | Qt::Key_Q), this, &QWidget::close);

    // Whole lessons at once: the actions of the editor page, which each opens first.
    QMenu *lessons = menuBar()->addMenu(QStringLiteral("За&нятие"));
    for (const WholeLessons::Entry &e : WholeLessons::entries()) {
        if (e.kind == WholeLessons::ExportLesson || e.kind == WholeLessons::ChooseVoice)
            lessons->addSeparator();
        QAction *action = lessons->addAction(e.text, this, [this, id = QLatin1String(e.id)] {
            m_pages->setCurrentIndex(editorTab);
            if (m_pages->currentIndex() == editorTab)
                editorView()->wholeLessons()->run(id);
        });
        action->setShortcut(e.shortcut);
        action->setObjectName(QLatin1String(e.id) + QStringLiteral("Action"));
    }

    // Undo and redo name the step they take back or do again; the text being typed is kept
    // first, so it is the step taken back when it was the last.
    QMenu *edit = menuBar()->addMenu(QStringLiteral("&Правка"));
    QAction *undo = edit->addAction(QStringLiteral("&Отменить"), this, [this] {
        if (editorMayLeave(false))
            runHandler([this] { m_history->undoStep(); });
    });
    undo->setObjectName(QStringLiteral("undo"));
    undo->setShortcut(QKeySequence::Undo);
    QAction *redo = edit->addAction(QStringLiteral("&Повторить"), this, [this] {
        if (editorMayLeave(false))
            runHandler([this] { m_history->redoStep(); });
    });
    redo->setObjectName(QStringLiteral("redo"));
    redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    m_undo = undo;
    m_redo = redo;
    connect(m_history, &QUndoStack::indexChanged, this, &TeacherWindow::updateUndoActions);
    connect(m_history, &QUndoStack::cleanChanged, this, &TeacherWindow::updateUndoActions);
    connect(edit, &QMenu::aboutToShow, this, &TeacherWindow::updateUndoActions);
    // A step the history view could not take back or do again is told as any failure is.
    connect(m_history, &edit::History::stepFailed, this, [](const QString &message) { dialogs::error(message); });
    updateUndoActions();
    edit->addSeparator();
    QAction *showHistory = edit->addAction(QStringLiteral("&История изменений"), this, &TeacherWindow::toggleHistory);
    showHistory->setObjectName(QStringLiteral("showHistory"));
    showHistory->setCheckable(true);
    showHistory->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));

    QMenu *view = menuBar()->addMenu(QStringLiteral("&Вид"));
    for (int i = 0; i < m_pages->count(); ++i) {
        view->addAction(m_pages->tabText(i), QKeySequence(Qt::CTRL | (Qt::Key_1 + i)), this, [this, i] { m_pages->setCurrentIndex(i); });
    }

    QMenu *help = menuBar()->addMenu(QStringLiteral("&Справка"));
    help->addAction(QStringLiteral("&Справка по программе"), QKeySequence::HelpContents, this, &TeacherWindow::showHelp);
    help->addAction(QStringLiteral("&О программе"), this, &TeacherWindow::showAbout);
}

// The page's File menu actions, from its module's metadata: the module is loaded (and the page
// built and shown) only when one of them is chosen.
void TeacherWindow::addPageActions(QMenu *file, int tab, PageModule &module)
{
    for (const PageModule::Action &a : module.fileActions()) {
        QAction *action = file->addAction(a.text, this, [this, tab, id = a.id] {
            m_pages->setCurrentIndex(tab);
            if (m_pages->currentIndex() != tab)
                return;
            if (TeacherPage *page = resultsPage())
                page->trigger(id);
        });
        action->setShortcut(a.shortcut);
        action->setObjectName(a.id);
    }
}

// Undo names the step it takes back; while a task's text is being typed, that typing is what it
// takes back (the text is kept first, then undone), and nothing can be done again.
void TeacherWindow::updateUndoActions()
{
    const bool typing = m_editor && m_editor->textUnsaved();
    m_undo->setEnabled(m_history->canUndo() || typing);
    m_undo->setText(typing                  ? QStringLiteral("&Отменить ввод текста")
                    : m_history->canUndo() ? QStringLiteral("&Отменить %1").arg(m_history->undoText())
                                           : QStringLiteral("&Отменить"));
    m_redo->setEnabled(m_history->canRedo() && !typing);
    m_redo->setText(m_history->canRedo() && !typing ? QStringLiteral("&Повторить %1").arg(m_history->redoText())
                                                    : QStringLiteral("&Повторить"));
    // The history view moves the base through many steps at once: not while text is being typed.
    if (m_historyDock) {
        m_historyDock->widget()->setEnabled(!typing);
        m_historyDock->widget()->setToolTip(typing ? QStringLiteral("Сначала сохраните текст задания (Ctrl+S)") : QString());
    }
}

// The steps of the history, made when first shown: a click on one takes the base back (or
// forward) to what it was after that step.
void TeacherWindow::toggleHistory(bool shown)
{
    if (!m_historyDock) {
        m_historyDock = new QDockWidget(QStringLiteral("История изменений"), this);
        m_historyDock->setObjectName(QStringLiteral("historyDock"));
        auto *view = new QUndoView(m_history, m_historyDock);
        view->setObjectName(QStringLiteral("history"));
        view->setEmptyLabel(QStringLiteral("База открыта"));
        view->setAccessibleName(QStringLiteral("История изменений"));
        m_historyDock->setWidget(view);
        addDockWidget(Qt::RightDockWidgetArea, m_historyDock);
        // Narrow: on a small screen the page beside it keeps its room.
        resizeDocks({m_historyDock}, {170}, Qt::Horizontal);
        updateUndoActions();
        auto *toggle = findChild<QAction *>(QStringLiteral("showHistory"));
        // The dock's own signal to the menu's tick: nothing of the window is asked (it may be
        // going away when the dock hides).
        connect(m_historyDock, &QDockWidget::visibilityChanged, toggle, &QAction::setChecked);
    }
    m_historyDock->setVisible(shown);
}

QString TeacherWindow::rememberedBase()
{
    // QSettings finds its store by the organization and application names, which main sets before
    // anything else. With nothing saved the result is an empty string, and main then opens no
    // base.
    return QSettings().value(baseKey).toString();
}

bool TeacherWindow::openBase(const QString &dir)
{
    const QString found = files::findFolder(QDir(dir).absolutePath());
    if (found.isEmpty()) {
        m_noBase->setText(QStringLiteral("Папки «%1» нет. Откройте папку базы: Файл → Открыть базу… (Ctrl+O).")
                              .arg(QDir::toNativeSeparators(dir)));
        return false;
    }
    if (!editorMayLeave(false))
        return false;
    m_baseDir = found;
    // The history belongs to the base folder it was made in.
    m_history->clear();
    // Written only when it changes: writing the settings file costs more than the rest of the
    // start-up together.
    if (QSettings settings; settings.value(baseKey).toString() != found)
        settings.setValue(baseKey, found);
    updateTitle();
    m_noBase->setText(QStringLiteral("База: %1").arg(QDir::toNativeSeparators(found)));
    // The lessons are checked one at a time from the event loop once the window has painted, so
    // it shows first (the check reads sounds and pictures, and loads their libraries to do so)
    // and the findings fill in as they come.
    m_check.reset();
    check::BaseReport none;
    none.baseDir = found;
    m_lessons->setReport(none);
    m_checkPending = true;
    if (m_painted)
        m_checkStep.start();
    if (m_editor)
        m_editor->openBase(found);
    if (m_results)
        m_results->setBase(found, m_regional);
    return true;
}

void TeacherWindow::updateTitle()
{
    setWindowTitle(m_baseDir.isEmpty() ? QStringLiteral("Velgo: учитель[*]")
                                       : QStringLiteral("Velgo: учитель — %1[*]").arg(QDir::toNativeSeparators(m_baseDir)));
}

void TeacherWindow::paintEvent(QPaintEvent *event)
{
    QMainWindow::paintEvent(event);
    if (m_painted)
        return;
    m_painted = true;
    if (m_checkPending)
        m_checkStep.start();
}

void TeacherWindow::checkNextLesson()
{
    if (m_checkPending) {
        m_checkPending = false;
        m_check = std::make_unique<check::BaseCheck>(m_baseDir);
        m_lessons->setReport(m_check->report());
        if (m_check->done()) {
            m_checkStep.stop();
            m_check.reset();
        }
        return;
    }
    if (!m_check)
        return;
    m_check->checkNextLesson();
    m_lessons->setReport(m_check->report());
    if (m_check->done()) {
        m_checkStep.stop();
        m_check.reset();
    }
}

void TeacherWindow::recheck()
{
    if (m_baseDir.isEmpty())
        return;
    m_checkStep.stop();
    m_check.reset();
    m_checkPending = false;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    m_lessons->setReport(check::checkBase(m_baseDir));
    QGuiApplication::restoreOverrideCursor();
}

void TeacherWindow::chooseBase()
{
    const QString dir = dialogs::folder(this, QStringLiteral("Папка базы (в ней menu.txt)"),
                                        m_baseDir.isEmpty() ? QDir::homePath() : m_baseDir);
    if (!dir.isEmpty())
        openBase(dir);
}

void TeacherWindow::pageChosen(int index)
{
    // Leaving the editor keeps the text typed there; when it cannot be kept, the editor stays.
    if (m_shownPage == 2 && index != 2 && m_editor && !editorMayLeave(false)) {
        const QSignalBlocker block(m_pages);
        m_pages->setCurrentIndex(2);
        return;
    }
    m_shownPage = index;
    if (index == 1)
        resultsPage();
    else if (index == 2)
        editorView();
}

bool TeacherWindow::editorMayLeave(bool closing)
{
    if (!m_editor)
        return true;
    return closing ? m_editor->mayClose() : m_editor->keepText();
}

void TeacherWindow::closeEvent(QCloseEvent *event)
{
    if (!editorMayLeave(true)) {
        event->ignore();
        return;
    }
    QSettings settings;
    settings.setValue(geometryKey, saveGeometry());
    for (const auto &[splitter, key] : std::as_const(m_splitters)) {
        if (splitter)
            settings.setValue(key, splitter->saveState());
    }
    QMainWindow::closeEvent(event);
}

void TeacherWindow::commitData(QSessionManager &manager)
{
    if (!m_editor || !m_editor->textUnsaved())
        return;
    // Asking the session manager for the teacher's attention only when there is text to keep.
    const bool mayAsk = manager.allowsInteraction();
    const bool go = keepForLogout(mayAsk);
    if (mayAsk)
        manager.release();
    if (!go)
        manager.cancel();
}

bool TeacherWindow::keepForLogout(bool mayAsk)
{
    if (!m_editor)
        return true;
    QString why;
    if (m_editor->keepText(&why))
        return true;
    // The text could not be written: with the teacher there to answer, they choose; without,
    // the log-out waits rather than lose it.
    return mayAsk && m_editor->mayClose();
}

void TeacherWindow::showHelp()
{
    handbook()->showSection(pageSections.value(m_pages->currentIndex()));
}

void TeacherWindow::showAbout()
{
    QMessageBox::about(this, QStringLiteral("О программе"),
                       QStringLiteral("Velgo: учитель, версия %1\n\n"
                                      "Программа учителя для викторины Velgo: проверяет занятия базы и говорит, что в них "
                                      "не так и как это исправить; показывает результаты учеников таблицей и графиками "
                                      "и сохраняет их в CSV и PDF; создаёт и правит занятия: тексты заданий, звук вопроса "
                                      "(запись с микрофона, из файла или синтезатором речи) и картинки, а также занятия "
                                      "целиком из списка слов, папки картинок или словаря KVTML; передаёт занятия одним "
                                      "файлом ZIP.\n\n"
                                      "Справка: F1.\n"
                                      "Без окна: velgo-teacher --check ПАПКА_БАЗЫ")
                           .arg(QStringLiteral(VELGO_VERSION)));
}

void TeacherWindow::changeEvent(QEvent *event)
{
    // Keeps m_regional in step with the system while the program runs; the new settings go to the
    // Results page with the next setBase.
    if (event->type() == QEvent::LocaleChange)
        m_regional = regional::RegionalSettings::fromLocale(QLocale::system());
    QMainWindow::changeEvent(event);
}
