#include "quiz/controls/directorylistbox.h"

#include "platform/files.h"

#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>

namespace {
const int pathRole = Qt::UserRole;
const int openRole = Qt::UserRole + 1; // the folder is on the way down (an open folder's icon)

// A folder's path inside `parent` (a name on disk may hold a backslash here).
QString inside(const QString &parent, const QString &name)
{
    return parent.endsWith(QLatin1Char('/')) ? parent + name : parent + QLatin1Char('/') + name;
}
} // namespace

TDirectoryListBox::TDirectoryListBox(QWidget *parent)
    : QListWidget(parent)
    , m_directory(files::currentFolder())
{
    fill();
}

void TDirectoryListBox::setDirectory(const QString &path)
{
    const QString target = QDir::isAbsolutePath(path) ? QDir::cleanPath(path) : inside(files::currentFolder(), path);
    files::changeCurrentFolder(target);
    m_directory = files::currentFolder();
    fill();
    emit directoryChanged(m_directory);
}

void TDirectoryListBox::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentItem()) {
        openItem(currentItem());
        return;
    }
    QListWidget::keyPressEvent(event);
}

void TDirectoryListBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        if (QListWidgetItem *entry = itemAt(event->position().toPoint())) {
            openItem(entry);
            return;
        }
    }
    QListWidget::mouseDoubleClickEvent(event);
}

void TDirectoryListBox::openItem(QListWidgetItem *item)
{
    if (item)
        setDirectory(item->data(pathRole).toString());
}

// The folder icons come from the desktop's icon theme, and the first look-up there reads the
// theme's whole index; the tree is hidden at start, so its icons are put in when it first shows.
void TDirectoryListBox::showEvent(QShowEvent *event)
{
    if (!m_iconsShown) {
        m_iconsShown = true;
        putIcons();
    }
    QListWidget::showEvent(event);
}

void TDirectoryListBox::putIcons()
{
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    for (int row = 0; row < count(); ++row)
        item(row)->setIcon(item(row)->data(openRole).toBool() ? open : closed);
}

void TDirectoryListBox::fill()
{
    clear();

    // The way down: the root, then each folder to the current one. Paths are taken apart as
    // text, so names on disk in a Windows code page keep their bytes; they are shown readably.
    const QString root = QDir::rootPath();
    QString path = root;
    auto *top = new QListWidgetItem(QDir::toNativeSeparators(root), this);
    top->setData(pathRole, root);
    top->setData(openRole, true);
    int depth = 1;
    for (const QString &name : m_directory.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        path = inside(path, name);
        auto *entry = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + files::readablePath(name), this);
        entry->setData(pathRole, path);
        entry->setData(openRole, true);
        ++depth;
    }
    setCurrentRow(count() - 1);

    for (const QString &name : files::subFolders(m_directory)) {
        auto *entry = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + files::readablePath(name), this);
        entry->setData(pathRole, inside(m_directory, name));
        entry->setData(openRole, false);
    }
    if (m_iconsShown)
        putIcons();
}
