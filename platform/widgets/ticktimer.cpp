#include "platform/widgets/ticktimer.h"

#include <algorithm>

TickTimer::TickTimer(int intervalMs, QObject *parent)
    : QObject(parent)
    , m_interval(std::max(1, intervalMs))
{
    m_clock.start();
    m_wake.setSingleShot(true);
    m_wake.setTimerType(Qt::PreciseTimer);
    connect(&m_wake, &QTimer::timeout, this, &TickTimer::woken);
    m_release.setSingleShot(true);
    connect(&m_release, &QTimer::timeout, this, [this] {
        if (!m_held)
            return;
        m_held = false;
        m_next = now() + m_interval;
    });
}

void TickTimer::start()
{
    m_active = true;
    m_held = false;
    m_banked = 0;
    m_next = now() + m_interval;
}

void TickTimer::stop()
{
    m_active = false;
    m_banked = 0;
    m_wake.stop();
}

void TickTimer::bankUpTo(qint64 at)
{
    if (!m_active || m_held || at < m_next)
        return;
    const qint64 due = (at - m_next) / m_interval + 1;
    m_banked += int(std::min<qint64>(due, 1 << 30));
    m_next += due * m_interval;
}

int TickTimer::takeDue()
{
    bankUpTo(now());
    const int due = m_banked;
    m_banked = 0;
    return due;
}

void TickTimer::wakeAfter(int ticks)
{
    if (!m_active || ticks <= 0) {
        m_wake.stop();
        return;
    }
    bankUpTo(now());
    qint64 at = ticks <= m_banked ? now() : m_next + qint64(ticks - m_banked - 1) * m_interval;
    if (m_held)
        at = std::max(at, now() + qint64(ticks) * m_interval);
    m_wake.start(int(std::max<qint64>(0, at - now())));
}

void TickTimer::heldSince(qint64 since)
{
    Q_UNUSED(since);
    // What fell due since the count was last taken goes with the pause: the window shows the
    // count as it was taken last (at its last redraw, or when the handler read it).
    m_banked = 0;
    if (!m_active)
        return;
    // A timer of no delay fires at the event loop's next pass, once the handler has returned.
    m_held = true;
    m_release.start(0);
}

void TickHoldingSleeper::sleep(int ms)
{
    const qint64 since = m_timer ? m_timer->now() : 0;
    m_inner.sleep(ms);
    if (m_timer)
        m_timer->heldSince(since);
}
