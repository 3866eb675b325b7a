#include "teacher/mainwindow.h"

#include "platform/widgets/dialogs.h"
#include "platform/files.h"
#include "teacher/editor/editorview.h"
#include "teacher/lessons/checker.h"
#include "teacher/lessons/lessonsview.h"
#include "teacher/results/resultsview.h"
#include "teacher/results/resultsmodel.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QSettings>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
const char *const baseKey = "base";
const QString csvSemicolon = QStringLiteral("CSV, разделитель «;» (*.csv)");
const QString csvComma = QStringLiteral("CSV, разделитель «,» (*.csv)");
} // namespace

TeacherWindow::TeacherWindow(SoundOutput &sound, std::function<bool()> soundDeviceMissing, QWidget *parent)
    : QMainWindow(parent)
    , m_sound(sound)
    , m_regional(regional::RegionalSettings::fromLocale(QLocale::system()))
    , m_pages(new QTabWidget(this))
    , m_lessons(new LessonsView(sound, std::move(soundDeviceMissing), m_pages))
    , m_resultsPage(new QWidget(m_pages))
    , m_editorPage(new QWidget(m_pages))
    , m_noBase(new QLabel(this))
{
    setWindowTitle(QStringLiteral("Velgo: учитель"));
    setWindowIcon(QIcon(QStringLiteral(":/teacher/icon.png")));
    m_pages->addTab(m_lessons, QStringLiteral("Занятия"));
    // The Results page (with its charts) and the editor are built when first opened, so the
    // window shows at once.
    m_pages->addTab(m_resultsPage, QStringLiteral("Результаты"));
    m_pages->addTab(m_editorPage, QStringLiteral("Правка занятий"));
    for (QWidget *page : {m_resultsPage, m_editorPage})
        new QVBoxLayout(page);
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int index) {
        if (m_pages->widget(index) == m_resultsPage)
            resultsView();
        else if (m_pages->widget(index) == m_editorPage)
            editorView();
    });
    m_checkStep.setInterval(0);
    connect(&m_checkStep, &QTimer::timeout, this, &TeacherWindow::checkNextLesson);
    setCentralWidget(m_pages);
    statusBar()->addWidget(m_noBase, 1);
    m_noBase->setText(QStringLiteral("Откройте папку базы: Файл → Открыть базу… (Ctrl+O)."));
    buildMenus();
    resize(1100, 760);
}

TeacherWindow::~TeacherWindow() = default;

namespace {
// A page made inside its (perhaps showing) tab is shown and laid out at once, not on the next
// turn of the event loop: what asked for it may print its charts straight away.
void showNow(QWidget *tab, QWidget *page)
{
    page->show();
    tab->layout()->activate();
}
} // namespace

ResultsView *TeacherWindow::resultsView()
{
    if (!m_results) {
        m_results = new ResultsView(m_resultsPage);
        m_resultsPage->layout()->setContentsMargins(0, 0, 0, 0);
        m_resultsPage->layout()->addWidget(m_results);
        showNow(m_resultsPage, m_results);
        if (!m_baseDir.isEmpty())
            m_results->setBase(m_baseDir, m_regional);
    }
    return m_results;
}

EditorView *TeacherWindow::editorView()
{
    if (!m_editor) {
        m_editor = new EditorView(m_sound, m_editorPage);
        m_editorPage->layout()->setContentsMargins(0, 0, 0, 0);
        m_editorPage->layout()->addWidget(m_editor);
        showNow(m_editorPage, m_editor);
        // The editor shows the checker's findings for the lesson it has open, and every change
        // it makes is checked again on the Lessons page too.
        m_editor->setFindingsSource([](const QString &base, const QString &menuLine) {
            QStringList lines;
            for (const check::Finding &f : check::checkLesson(base, menuLine).findings) {
                const QString place = f.task > 0 ? QStringLiteral("задание %1: ").arg(f.task) : QString();
                lines.append(QStringLiteral("%1: %2%3").arg(check::severityName(f.severity), place, f.text()));
            }
            return lines;
        });
        connect(m_editor, &EditorView::changed, this, &TeacherWindow::recheck);
        if (!m_baseDir.isEmpty())
            m_editor->openBase(m_baseDir);
    }
    return m_editor;
}

void TeacherWindow::buildMenus()
{
    QMenu *file = menuBar()->addMenu(QStringLiteral("&Файл"));
    file->addAction(QStringLiteral("&Открыть базу…"), QKeySequence::Open, this, &TeacherWindow::chooseBase);
    file->addAction(QStringLiteral("&Проверить занятия заново"), QKeySequence::Refresh, this, &TeacherWindow::recheck);
    file->addSeparator();
    file->addAction(QStringLiteral("Сохранить результаты в &CSV…"), QKeySequence(Qt::CTRL | Qt::Key_E), this, &TeacherWindow::chooseCsv);
    file->addAction(QStringLiteral("Сохранить &отчёт в PDF…"), QKeySequence::Print, this, &TeacherWindow::choosePdf);
    file->addSeparator();
    file->addAction(QStringLiteral("&Выход"), QKeySequence::Quit, this, &QWidget::close);

    QMenu *view = menuBar()->addMenu(QStringLiteral("&Вид"));
    for (int i = 0; i < m_pages->count(); ++i) {
        view->addAction(m_pages->tabText(i), QKeySequence(Qt::CTRL | (Qt::Key_1 + i)), this, [this, i] { m_pages->setCurrentIndex(i); });
    }

    QMenu *help = menuBar()->addMenu(QStringLiteral("&Справка"));
    help->addAction(QStringLiteral("&О программе"), this, &TeacherWindow::showAbout);
}

QString TeacherWindow::rememberedBase()
{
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
    m_baseDir = found;
    QSettings().setValue(baseKey, found);
    setWindowTitle(QStringLiteral("Velgo: учитель — %1").arg(QDir::toNativeSeparators(found)));
    m_noBase->setText(QStringLiteral("База: %1").arg(QDir::toNativeSeparators(found)));
    // The lessons are checked one at a time from the event loop, so the window paints first
    // and the findings fill in as they come.
    m_check = std::make_unique<check::BaseCheck>(found);
    m_lessons->setReport(m_check->report());
    m_checkStep.start();
    if (m_editor)
        m_editor->openBase(found);
    if (m_results)
        m_results->setBase(found, m_regional);
    return true;
}

void TeacherWindow::checkNextLesson()
{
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

void TeacherWindow::chooseCsv()
{
    QString filter = csvSemicolon;
    QString path = dialogs::saveFile(this, QStringLiteral("Сохранить результаты в CSV"),
                                     QDir(m_baseDir.isEmpty() ? QDir::homePath() : m_baseDir).filePath(QStringLiteral("результаты.csv")),
                                                csvSemicolon + QStringLiteral(";;") + csvComma, &filter);
    if (path.isEmpty())
        return;
    if (!path.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive))
        path += QStringLiteral(".csv");
    const QChar separator = filter == csvComma ? QLatin1Char(',') : QLatin1Char(';');
    // What is saved is what the Results page shows, so that page is shown, each row's lesson read.
    m_pages->setCurrentWidget(m_resultsPage);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    resultsView()->model()->finishReading();
    QString error;
    const bool ok = resultsView()->exportCsv(path, separator, &error);
    QGuiApplication::restoreOverrideCursor();
    if (!ok)
        dialogs::warn(this, windowTitle(), error);
}

void TeacherWindow::choosePdf()
{
    QString path = dialogs::saveFile(this, QStringLiteral("Сохранить отчёт в PDF"),
                                     QDir(m_baseDir.isEmpty() ? QDir::homePath() : m_baseDir).filePath(QStringLiteral("результаты.pdf")),
                                                QStringLiteral("PDF (*.pdf)"));
    if (path.isEmpty())
        return;
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    // The report is what the Results page shows, its charts as laid out there.
    m_pages->setCurrentWidget(m_resultsPage);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    resultsView()->model()->finishReading();
    QString error;
    const bool ok = resultsView()->exportPdf(path, &error);
    QGuiApplication::restoreOverrideCursor();
    if (!ok)
        dialogs::warn(this, windowTitle(), error);
}

void TeacherWindow::showAbout()
{
    QMessageBox::about(this, QStringLiteral("О программе"),
                       QStringLiteral("Velgo: учитель\n\nПроверка занятий и результаты учеников для викторины Velgo.\n"
                                      "Без окна: velgo-teacher --check ПАПКА_БАЗЫ"));
}

void TeacherWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LocaleChange)
        m_regional = regional::RegionalSettings::fromLocale(QLocale::system());
    QMainWindow::changeEvent(event);
}
