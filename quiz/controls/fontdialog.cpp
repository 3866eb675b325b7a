#include "quiz/controls/fontdialog.h"

#include "platform/widgets/qttexts.h"

#include <QFontDialog>
#include <QFontInfo>

namespace {

// The dialog lists faces by their style names and sizes in points; a font given by its pixel
// height and weight is matched to neither, so it is shown as the face the system really uses.
QFont asTheDialogShowsIt(const QFont &font)
{
    QFont shown = font;
    const QFontInfo info(font);
    shown.setFamily(info.family());
    shown.setStyleName(info.styleName());
    shown.setPointSize(qMax(1, info.pointSize()));
    return shown;
}

} // namespace

bool TFontDialog::Execute(QWidget *parent)
{
    const RussianQtTexts russian;
    QFontDialog dialog(parent);
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    dialog.setCurrentFont(asTheDialogShowsIt(Font));
    const QFont offered = dialog.currentFont();
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QFont chosen = dialog.selectedFont();
    if (chosen != offered)
        Font = chosen;
    return true;
}
