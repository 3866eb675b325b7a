/*
 * Builds buttons with an optional shortcut and keeps one folder for each kind of file in the
 * application's default settings, where lastFolder reads what rememberFolder wrote.
 */
#include "teacher/editor/editorparts.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QSettings>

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

namespace {
QString folderKey(const QString &kind)
{
    return QStringLiteral("folders/") + kind;
}
} // namespace

QString lastFolder(const QString &kind)
{
    // A kept folder that has since been deleted or unmounted fails isDir, and the home folder is
    // given instead.
    const QString folder = QSettings().value(folderKey(kind)).toString();
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QDir::homePath();
}

void rememberFolder(const QString &kind, const QString &file)
{
    // For "/a/b/x.png" this keeps "/a/b".
    QSettings().setValue(folderKey(kind), QFileInfo(file).absolutePath());
}

} // namespace edit
