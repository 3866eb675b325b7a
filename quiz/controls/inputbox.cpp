#include "quiz/controls/inputbox.h"

#include "platform/screen.h"
#include "platform/widgets/look.h"
#include "platform/widgets/qttexts.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

QString InputBox(const QString &caption, const QString &prompt, const QString &defaultText, QWidget *parent)
{
    // The edit field's context menu in Russian; the box's own texts are set here and stay.
    const RussianQtTexts russian;
    QDialog box(parent);
    box.setObjectName(QStringLiteral("InputBox"));
    box.setWindowTitle(caption);
    // A fixed little dialog: a title and a close button, nothing to minimise or maximise.
    box.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                       | Qt::MSWindowsFixedSizeDialogHint);
    auto *layout = new QVBoxLayout(&box);
    layout->addWidget(new QLabel(prompt, &box));
    auto *edit = new QLineEdit(defaultText, &box);
    edit->setMaxLength(255);
    layout->addWidget(edit);
    auto *buttons = new QDialogButtonBox(&box);
    QPushButton *ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &box, &QDialog::reject);
    layout->addWidget(buttons);
    box.adjustSize();
    // Wide enough for the whole caption in the title bar.
    const int titleWidth = box.fontMetrics().horizontalAdvance(caption) + screen::scaled(120);
    box.setFixedSize(std::max({box.width(), titleWidth, screen::scaled(340)}), box.height());
    centreOnScreen(&box);
    return box.exec() == QDialog::Accepted ? edit->text() : defaultText;
}
