#include "quiz/controls/directorylistbox.h"

#include "platform/files.h"

#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>

namespace {
const int pathRole = Qt::UserRole;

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

void TDirectoryListBox::fill()
{
    clear();
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);

    // The way down: the root, then each folder to the current one. Paths are taken apart as
    // text, so names on disk in a Windows code page keep their bytes; they are shown readably.
    const QString root = QDir::rootPath();
    QString path = root;
    auto *top = new QListWidgetItem(open, QDir::toNativeSeparators(root), this);
    top->setData(pathRole, root);
    int depth = 1;
    for (const QString &name : m_directory.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        path = inside(path, name);
        auto *entry = new QListWidgetItem(open, QString(depth * 2, QLatin1Char(' ')) + files::readablePath(name), this);
        entry->setData(pathRole, path);
        ++depth;
    }
    setCurrentRow(count() - 1);

    for (const QString &name : files::subFolders(m_directory)) {
        auto *entry = new QListWidgetItem(closed, QString(depth * 2, QLatin1Char(' ')) + files::readablePath(name), this);
        entry->setData(pathRole, inside(m_directory, name));
    }
}
