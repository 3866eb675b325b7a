// The font dialog FD1: it keeps its own font, opens on it, and takes the pupil's choice as its
// new font; confirmed without a change, it keeps the font exactly as it was.
#pragma once

#include <QFont>

class QWidget;

class TFontDialog
{
public:
    explicit TFontDialog(const QFont &font) : Font(font) {}

    // Opens the dialog on Font; true when the pupil confirmed (Font then holds the choice).
    bool Execute(QWidget *parent);

    QFont Font;
};
