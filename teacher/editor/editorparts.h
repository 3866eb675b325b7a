// What the editor page's panels share: a button with its shortcut shown, and the folder each
// kind of file was last taken from (kept across runs), where its file dialog opens next time.
#pragma once

#include <QKeySequence>
#include <QString>

class QPushButton;
class QWidget;

namespace edit {

QPushButton *button(const QString &text, const char *name, QWidget *parent, const QKeySequence &shortcut = {});

// The folder the last file of this kind ("sound", "picture") came from; the home folder at first.
QString lastFolder(const QString &kind);
// Notes the folder of `file` as the one its kind came from last.
void rememberFolder(const QString &kind, const QString &file);

} // namespace edit
