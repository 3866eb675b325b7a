/*
 * Sends what the paint callback draws to a preview window or straight to a printer named by a
 * scripted answer.
 */
#include "platform/widgets/printdialog.h"

#include "platform/widgets/dialogs.h"

#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace dialogs {

bool printPreview(QWidget *parent, const QString &title, QPrinter &printer, const std::function<bool(QPrinter &)> &paint)
{
    if (const auto answer = scriptedAnswer(Kind::Print, title, printer.docName())) {
        const QString name = answer->toString();
        // Checked before painting, so an unknown printer gets no job.
        if (name.isEmpty() || QPrinterInfo::printerInfo(name).isNull())
            return false;
        printer.setPrinterName(name);
        return paint(printer);
    }
    QPrintPreviewDialog preview(&printer, parent);
    preview.setWindowTitle(title);
    // paintRequested can come several times; paint stands before && so it runs each time, while
    // one failure keeps the result false.
    bool painted = true;
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&](QPrinter *target) { painted = paint(*target) && painted; });
    // The preview closes itself as accepted once it has printed.
    return preview.exec() == QDialog::Accepted && painted;
}

} // namespace dialogs
