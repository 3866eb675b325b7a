#include "teacher/mainwindow.h"

#include "platform/files.h"
#include "teacher/check/checker.h"
#include "teacher/editor/editorview.h"
#include "teacher/lessonsview.h"
#include "teacher/resultsview.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QSettings>
#include <QStatusBar>
#include <QTabWidget>

namespace {
const char *const baseKey = "base";
const QString csvSemicolon = QStringLiteral("CSV, разделитель «;» (*.csv)");
const QString csvComma = QStringLiteral("CSV, разделитель «,» (*.csv)");
} // namespace

TeacherWindow::TeacherWindow(SoundOutput &sound, std::function<bool()> soundDeviceMissing, QWidget *parent)
    : QMainWindow(parent)
    , m_regional(exercise::RegionalSettings::fromLocale(QLocale::system()))
    , m_pages(new QTabWidget(this))
    , m_lessons(new LessonsView(sound, std::move(soundDeviceMissing), m_pages))
    , m_results(new ResultsView(m_pages))
    , m_editor(new EditorView(sound, m_pages))
    , m_noBase(new QLabel(this))
{
    setWindowTitle(QStringLiteral("Velgo: учитель"));
    setWindowIcon(QIcon(QStringLiteral(":/teacher/icon.png")));
    m_pages->addTab(m_lessons, QStringLiteral("Уроки"));
    m_pages->addTab(m_results, QStringLiteral("Результаты"));
    m_pages->addTab(m_editor, QStringLiteral("Правка занятий"));
    // The editor shows the checker's findings for the lesson it has open, and every change it
    // makes is checked again on the Lessons page too.
    m_editor->setFindingsSource([](const QString &base, const QString &menuLine) {
        QStringList lines;
        for (const check::Finding &f : check::checkLesson(base, menuLine).findings) {
            const QString place = f.task > 0 ? QStringLiteral("задание %1: ").arg(f.task) : QString();
            lines.append(QStringLiteral("%1: %2%3").arg(check::severityName(f.severity), place, f.text()));
        }
        return lines;
    });
    connect(m_editor, &EditorView::changed, this, &TeacherWindow::recheck);
    setCentralWidget(m_pages);
    statusBar()->addWidget(m_noBase, 1);
    m_noBase->setText(QStringLiteral("Откройте папку базы: Файл → Открыть базу… (Ctrl+O)."));
    buildMenus();
    resize(1100, 760);
}

void TeacherWindow::buildMenus()
{
    QMenu *file = menuBar()->addMenu(QStringLiteral("&Файл"));
    file->addAction(QStringLiteral("&Открыть базу…"), QKeySequence::Open, this, &TeacherWindow::chooseBase);
    file->addAction(QStringLiteral("&Проверить уроки заново"), QKeySequence::Refresh, this, &TeacherWindow::recheck);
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
    recheck();
    m_editor->openBase(found);
    m_results->setBase(found, m_regional);
    return true;
}

void TeacherWindow::recheck()
{
    if (m_baseDir.isEmpty())
        return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    m_lessons->setReport(check::checkBase(m_baseDir));
    QGuiApplication::restoreOverrideCursor();
}

void TeacherWindow::chooseBase()
{
    const QString dir = QFileDialog::getExistingDirectory(this, QStringLiteral("Папка базы (в ней menu.txt)"),
                                                          m_baseDir.isEmpty() ? QDir::homePath() : m_baseDir);
    if (!dir.isEmpty())
        openBase(dir);
}

void TeacherWindow::chooseCsv()
{
    QString filter = csvSemicolon;
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Сохранить результаты в CSV"),
                                                QDir(m_baseDir.isEmpty() ? QDir::homePath() : m_baseDir).filePath(QStringLiteral("результаты.csv")),
                                                csvSemicolon + QStringLiteral(";;") + csvComma, &filter);
    if (path.isEmpty())
        return;
    if (!path.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive))
        path += QStringLiteral(".csv");
    const QChar separator = filter == csvComma ? QLatin1Char(',') : QLatin1Char(';');
    if (!m_results->exportCsv(path, separator))
        QMessageBox::warning(this, windowTitle(), QStringLiteral("Не удалось записать файл %1.").arg(QDir::toNativeSeparators(path)));
}

void TeacherWindow::choosePdf()
{
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Сохранить отчёт в PDF"),
                                                QDir(m_baseDir.isEmpty() ? QDir::homePath() : m_baseDir).filePath(QStringLiteral("результаты.pdf")),
                                                QStringLiteral("PDF (*.pdf)"));
    if (path.isEmpty())
        return;
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = m_results->exportPdf(path);
    QGuiApplication::restoreOverrideCursor();
    if (!ok)
        QMessageBox::warning(this, windowTitle(), QStringLiteral("Не удалось записать файл %1.").arg(QDir::toNativeSeparators(path)));
}

void TeacherWindow::showAbout()
{
    QMessageBox::about(this, QStringLiteral("О программе"),
                       QStringLiteral("Velgo: учитель\n\nПроверка уроков и результаты учеников для викторины Velgo.\n"
                                      "Без окна: velgo-teacher --check ПАПКА_БАЗЫ"));
}

void TeacherWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LocaleChange)
        m_regional = exercise::RegionalSettings::fromLocale(QLocale::system());
    QMainWindow::changeEvent(event);
}
