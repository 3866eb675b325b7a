/*
 * A plain position counter drives a progress bar: each change goes to the counter first, then
 * sync() copies it to the widget.
 */
#include "platform/progressbar.h"

#include <algorithm>

void BarPosition::setPosition(int position)
{
    m_position = position;
    clamp();
}

void BarPosition::setMaximum(int maximum)
{
    m_maximum = maximum;
    clamp();
}

void BarPosition::attachWindow()
{
    m_hasWindow = true;
    clamp();
}

void BarPosition::clamp()
{
    // The inner max keeps the bounds in order, as std::clamp requires: a maximum of -5 gives 0..0.
    if (m_hasWindow)
        m_position = std::clamp(m_position, m_minimum, std::max(m_minimum, m_maximum));
}

TProgressBar::TProgressBar(QWidget *parent)
    : QProgressBar(parent)
{
    setTextVisible(false);
    sync();
}

void TProgressBar::setPosition(int position)
{
    m_bar.setPosition(position);
    sync();
}

void TProgressBar::setMax(int maximum)
{
    m_bar.setMaximum(maximum);
    sync();
}

void TProgressBar::showEvent(QShowEvent *event)
{
    if (!m_bar.hasWindow()) {
        m_bar.attachWindow();
        sync();
    }
    QProgressBar::showEvent(event);
}

void TProgressBar::sync()
{
    setRange(0, m_bar.maximum());
    // Before the first show the counter may hold 150 of 100; the widget gets 100.
    setValue(std::clamp(m_bar.position(), 0, m_bar.maximum()));
}
