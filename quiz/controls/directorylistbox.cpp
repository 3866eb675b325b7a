#include "quiz/controls/directorylistbox.h"

#include "platform/files.h"

#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>

namespace {
const int pathRole = Qt::UserRole;
const int openRole = Qt::UserRole + 1; // the folder is on the way down (an open folder's icon)
} // namespace

TDirectoryListBox::TDirectoryListBox(QWidget *parent)
    : QListWidget(parent)
    , m_directory(QDir::currentPath())
{
    fill();
}

void TDirectoryListBox::setDirectory(const QString &path)
{
    const QString target = QDir(path).absolutePath();
    files::changeCurrentFolder(target);
    m_directory = QDir::currentPath();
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

    // The way down: the root, then each folder to the current one.
    QStringList chain;
    for (QDir dir(m_directory);; ) {
        chain.prepend(dir.absolutePath());
        if (dir.isRoot() || !dir.cdUp())
            break;
    }
    int depth = 0;
    for (const QString &path : chain) {
        const QString name = QDir(path).isRoot() ? QDir::toNativeSeparators(path) : QDir(path).dirName();
        auto *entry = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + name, this);
        entry->setData(pathRole, path);
        entry->setData(openRole, true);
        ++depth;
    }
    setCurrentRow(count() - 1);

    const QDir current(m_directory);
    const QStringList subFolders =
        current.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
    for (const QString &name : subFolders) {
        auto *entry = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + name, this);
        entry->setData(pathRole, current.absoluteFilePath(name));
        entry->setData(openRole, false);
    }
    if (m_iconsShown)
        putIcons();
}
