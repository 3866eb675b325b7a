// The lesson list: one row of fixed height per entry, whatever the entry holds, so a line with
// line-feed characters inside it still reads as one lesson.
#pragma once

#include <QListWidget>

class TListBox : public QListWidget
{
public:
    TListBox(int itemHeight, QWidget *parent = nullptr);
};
