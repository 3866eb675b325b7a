/*
 * Loads one page from the program's resources when the window is made and afterwards only scrolls
 * it, so a section name has to match an anchor in that page.
 */
#include "teacher/handbook.h"

#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

HandbookWindow::HandbookWindow(QWidget *parent) : QWidget(parent, Qt::Window), m_browser(new QTextBrowser(this))
{
    setWindowTitle(QStringLiteral("Справка: Velgo для учителя"));
    m_browser->setObjectName(QStringLiteral("handbook"));
    m_browser->setAccessibleName(QStringLiteral("Справка"));
    m_browser->setOpenExternalLinks(false);
    m_browser->setSource(QUrl(QStringLiteral("qrc:/teacher/handbook.html")));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    resize(640, 600);
}

void HandbookWindow::showSection(const QString &section)
{
    show();
    raise();
    activateWindow();
    // The beginning is reached by an anchor too, so the page needs one called "top".
    if (section.isEmpty())
        m_browser->scrollToAnchor(QStringLiteral("top"));
    else
        m_browser->scrollToAnchor(section);
}
