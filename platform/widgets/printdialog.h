// The print preview both ways a report is printed go through: the desktop's preview window (Qt's
// print preview, its print button opening the desktop's print dialog over CUPS), or, while a test
// has set ScriptedDialogs' answers, no window at all: the next answer names the printer, and
// what would have been previewed goes to it at once. Apart from dialogs.h, so that only a
// program that prints links Qt's print support.
#pragma once

#include <QString>

#include <functional>

class QPrinter;
class QWidget;

namespace dialogs {

// Shows the preview of what `paint` draws on `printer`; true when it was printed (false: the
// window closed without printing, or `paint` failed). Scripted: the answer is the printer's
// name (none or empty: cancelled); a name no printer has fails.
bool printPreview(QWidget *parent, const QString &title, QPrinter &printer, const std::function<bool(QPrinter &)> &paint);

} // namespace dialogs
