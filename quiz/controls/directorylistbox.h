// The folder tree: the root, each folder on the way down to the current folder, the current
// folder and its sub-folders in sorted order. A double-click or Enter opens a folder, which then
// becomes the process's current folder too.
#pragma once

#include <QListWidget>

class TDirectoryListBox : public QListWidget
{
    Q_OBJECT

public:
    explicit TDirectoryListBox(QWidget *parent = nullptr);

    QString Directory() const { return m_directory; }
    // Opens `path`: the tree shows it and the process works in it from now on. Throws InOutError
    // when the folder cannot be entered; the tree then stays where it was.
    void setDirectory(const QString &path);

signals:
    void directoryChanged(const QString &path);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void openItem(QListWidgetItem *item);
    void fill();
    void putIcons();

    QString m_directory;
    bool m_iconsShown = false;
};
