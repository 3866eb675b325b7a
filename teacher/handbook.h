// The teacher's handbook in the program: a short Russian guide, one section per page of the
// window (what it shows, how a lesson is made, what the results answer), kept in the program's
// resources and shown in a window of its own; F1 opens the section of the page in front.
#pragma once

#include <QWidget>

class QTextBrowser;

class HandbookWindow : public QWidget
{
    Q_OBJECT
public:
    explicit HandbookWindow(QWidget *parent);

    // Shows the handbook at a section ("lessons", "results", "editor"; empty: the beginning).
    void showSection(const QString &section);
    QTextBrowser *browser() const { return m_browser; }

private:
    QTextBrowser *m_browser;
};
