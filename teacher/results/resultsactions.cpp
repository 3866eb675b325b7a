// What the Results page's actions for the window's File menu do, the dialogs they open (where to save,
// the print preview), and the line under the table that names the file saved with a button to
// open its folder.
#include "teacher/results/resultsview.h"

#include "platform/widgets/dialogs.h"
#include "platform/widgets/printdialog.h"
#include "teacher/results/report.h"
#include "teacher/results/resultsmodel.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QStandardPaths>
#include <QUrl>

namespace {

const QString csvSemicolon = QStringLiteral("CSV, разделитель «;», для таблиц с русскими настройками (*.csv)");
const QString csvComma = QStringLiteral("CSV, разделитель «,», десятичная точка (*.csv)");

QString withSuffix(QString path, const QString &suffix)
{
    if (!path.endsWith(suffix, Qt::CaseInsensitive))
        path += suffix;
    return path;
}

// A file name from a pupil's name: no folder separators, no characters a file system refuses.
QString fileNamePart(const QString &name)
{
    QString out;
    for (QChar c : name.simplified())
        out += (c.isLetterOrNumber() || c == QLatin1Char(' ') || c == QLatin1Char('-')) ? c : QLatin1Char('_');
    return out.left(80);
}

} // namespace

// The teacher's documents folder: the base folder is every pupil's to write in, and the class's
// scores are not theirs to read or replace.
QString ResultsView::suggestedPath(const QString &fileName) const
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (dir.isEmpty() || !QFileInfo(dir).isDir())
        dir = QDir::homePath();
    return QDir(dir).filePath(fileName);
}

void ResultsView::chooseCsv()
{
    QString filter = csvSemicolon;
    const QString chosen = dialogs::saveFile(this, QStringLiteral("Сохранить результаты в CSV"), suggestedPath(QStringLiteral("результаты.csv")),
                                             csvSemicolon + QStringLiteral(";;") + csvComma, &filter);
    if (chosen.isEmpty())
        return;
    const QString path = withSuffix(chosen, QStringLiteral(".csv"));
    const QChar separator = filter == csvComma ? QLatin1Char(',') : QLatin1Char(';');
    save(path, [&](QString *error) { return exportCsv(path, separator, error); });
}

void ResultsView::choosePdf()
{
    const QString chosen = dialogs::saveFile(this, QStringLiteral("Сохранить отчёт в PDF"), suggestedPath(QStringLiteral("результаты.pdf")),
                                             QStringLiteral("PDF (*.pdf)"));
    if (chosen.isEmpty())
        return;
    const QString path = withSuffix(chosen, QStringLiteral(".pdf"));
    save(path, [&](QString *error) { return exportPdf(path, error); });
}

void ResultsView::printReport()
{
    m_model->finishReading();
    QPrinter printer(QPrinter::HighResolution);
    report::setUpPrinter(printer);
    const report::Document doc = reports::classReport(reportInput());
    printer.setDocName(doc.title);
    if (dialogs::printPreview(this, QStringLiteral("Печать отчёта"), printer, [&doc](QPrinter &p) { return report::print(doc, p); })) {
        m_saved->setText(QStringLiteral("Отчёт отправлен на печать: %1").arg(printer.printerName()));
        m_saved->show();
        m_openFolder->hide();
    }
}

void ResultsView::choosePupilReport()
{
    m_model->finishReading();
    const pupils::Pupil pupil = currentPupil();
    if (pupil.key.isEmpty()) {
        dialogs::inform(this, QStringLiteral("Отчёт по ученику"),
                        QStringLiteral("Выберите строку ученика в таблице или ученика в фильтре «Ученик»: "
                                       "отчёт будет о нём, по строкам, которые показаны."));
        return;
    }
    const QString chosen = dialogs::saveFile(this, QStringLiteral("Сохранить отчёт по ученику"),
                                             suggestedPath(QStringLiteral("отчёт — %1.pdf").arg(fileNamePart(pupil.name))),
                                             QStringLiteral("PDF (*.pdf)"));
    if (chosen.isEmpty())
        return;
    const QString path = withSuffix(chosen, QStringLiteral(".pdf"));
    save(path, [&](QString *error) { return exportPupilReport(path, pupil.key, error); });
}

void ResultsView::chooseAllPupilsReport()
{
    const QString chosen = dialogs::saveFile(this, QStringLiteral("Сохранить отчёты по всем ученикам"),
                                             suggestedPath(QStringLiteral("отчёты по ученикам.pdf")), QStringLiteral("PDF (*.pdf)"));
    if (chosen.isEmpty())
        return;
    const QString path = withSuffix(chosen, QStringLiteral(".pdf"));
    save(path, [&](QString *error) { return exportAllPupilsReport(path, error); });
}

// Waits (with the wait cursor) for what the page is reading, then writes through `write`, which
// says why when it fails; the file saved is named under the table.
void ResultsView::save(const QString &path, const std::function<bool(QString *)> &write)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    m_model->finishReading();
    QString error;
    const bool ok = write(&error);
    QGuiApplication::restoreOverrideCursor();
    if (ok)
        showSaved(path);
    else
        dialogs::warn(this, window()->windowTitle(),
                      error.isEmpty() ? QStringLiteral("Не удалось записать файл %1.").arg(QDir::toNativeSeparators(path)) : error);
}

void ResultsView::showSaved(const QString &path)
{
    m_savedPath = path;
    m_saved->setText(QStringLiteral("Сохранено: %1").arg(QDir::toNativeSeparators(path)));
    m_saved->show();
    m_openFolder->show();
}

// The desktop's file manager, on the folder of the file saved.
void ResultsView::openSavedFolder()
{
    if (!m_savedPath.isEmpty())
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(m_savedPath).absolutePath()));
}
