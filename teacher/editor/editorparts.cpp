#include "teacher/editor/editorparts.h"

#include "platform/ioerror.h"

#include <QMessageBox>
#include <QPushButton>

namespace edit {

QPushButton *button(const QString &text, const char *name, QWidget *parent, const QKeySequence &shortcut)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    if (!shortcut.isEmpty()) {
        b->setShortcut(shortcut);
        b->setToolTip(shortcut.toString(QKeySequence::NativeText));
    }
    return b;
}

bool runStep(QWidget *parent, const std::function<void()> &step)
{
    try {
        step();
        return true;
    } catch (const AppError &error) {
        QMessageBox::warning(parent, QStringLiteral("Редактор занятий"), error.message());
        return false;
    }
}

} // namespace edit
