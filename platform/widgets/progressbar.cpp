/*
 * Keeps the position in a BarPosition and mirrors it, clamped, into the QProgressBar that draws
 * it. Reads and writes from outside run onCatchUp before they touch m_bar, and a change ends in
 * sync(). paintEvent() notes the value drawn, from which stepsUntilRedraw() works out how long a
 * redraw can wait.
 */
#include "platform/widgets/progressbar.h"

#include <QStyle>
#include <QStyleOptionProgressBar>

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
    // Before the first show 150 of 100 stays 150; attachWindow() then makes it 100. The inner max
    // keeps the bounds in order, as std::clamp requires.
    if (m_hasWindow)
        m_position = std::clamp(m_position, m_minimum, std::max(m_minimum, m_maximum));
}

TProgressBar::TProgressBar(QWidget *parent)
    : QProgressBar(parent)
{
    setTextVisible(false);
    sync();
}

void TProgressBar::catchUp() const
{
    // A callback that calls setPosition() comes back here, so it must clear its own count first.
    if (onCatchUp)
        onCatchUp();
}

int TProgressBar::Position() const
{
    catchUp();
    return m_bar.position();
}

int TProgressBar::Max() const
{
    catchUp();
    return m_bar.maximum();
}

void TProgressBar::setPosition(int position)
{
    catchUp();
    m_bar.setPosition(position);
    sync();
}

void TProgressBar::setMax(int maximum)
{
    catchUp();
    m_bar.setMaximum(maximum);
    sync();
}

void TProgressBar::showEvent(QShowEvent *event)
{
    catchUp();
    if (!m_bar.hasWindow()) {
        m_bar.attachWindow();
        sync();
    }
    QProgressBar::showEvent(event);
}

void TProgressBar::sync()
{
    setRange(0, m_bar.maximum());
    setValue(std::clamp(m_bar.position(), 0, m_bar.maximum()));
}

void TProgressBar::paintEvent(QPaintEvent *event)
{
    m_painted = value();
    QProgressBar::paintEvent(event);
}

int TProgressBar::stepsUntilRedraw() const
{
    const int position = std::clamp(m_bar.position(), 0, m_bar.maximum());
    if (position >= m_bar.maximum())
        return 0;
    QStyleOptionProgressBar option;
    initStyleOption(&option);
    const int chunk = std::max(1, style()->pixelMetric(QStyle::PM_ProgressBarChunkWidth, &option, this));
    const int groove = std::max(1, style()->subElementRect(QStyle::SE_ProgressBarGroove, &option, this).width());
    // With chunk 9, maximum 100 and groove 200 this is 900 / 200 + 1 = 5; painted at 10 and now at
    // 12, 3 steps remain.
    const qint64 steps = qint64(chunk) * m_bar.maximum() / groove + 1;
    return int(std::clamp<qint64>(steps - (position - m_painted), 1, m_bar.maximum() - position));
}
