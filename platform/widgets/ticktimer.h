// A timer that falls due every few milliseconds without waking the program for each tick: the
// ticks are counted from the clock when someone asks how many fell due, and the thread is woken
// only when its owner says a tick will change what the window shows.
#pragma once

#include "platform/seams.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class TickTimer : public QObject
{
    Q_OBJECT

public:
    explicit TickTimer(int intervalMs, QObject *parent = nullptr);

    // (Re)starts: the next tick falls due one interval from now; ticks not yet taken are dropped,
    // as a restarted timer drops a tick it has not delivered.
    void start();
    void stop();
    bool isActive() const { return m_active; }
    int interval() const { return m_interval; }

    // The ticks that fell due since the last call.
    int takeDue();

    // Emits woken() once `ticks` ticks have fallen due since the last takeDue(); 0 cancels.
    void wakeAfter(int ticks);
    bool wakeScheduled() const { return m_wake.isActive(); }

    // Milliseconds on the timer's own steady clock.
    qint64 now() const { return m_clock.elapsed(); }
    // The thread was held in one of the program's pauses from `since` until now. A timer cannot
    // tick while its thread sleeps, and the one late tick it would deliver afterwards is dropped
    // with the input of the pause; nor can it tick before the handler that paused has returned.
    // So the ticks not yet taken are dropped, and they count again from the event loop's next
    // pass, the next falling due an interval after it.
    void heldSince(qint64 since);

signals:
    void woken();

private:
    // Counts the ticks due up to `at` into the bank and moves the next one on.
    void bankUpTo(qint64 at);

    QElapsedTimer m_clock;
    QTimer m_wake;
    QTimer m_release;
    int m_interval;
    bool m_active = false;
    qint64 m_next = 0;
    int m_banked = 0;
    bool m_held = false;
};

// A sleeper that tells a tick timer its thread was held, so the pause costs its ticks.
class TickHoldingSleeper : public Sleeper
{
public:
    explicit TickHoldingSleeper(Sleeper &inner) : m_inner(inner) {}
    void setTimer(TickTimer *timer) { m_timer = timer; }
    void sleep(int ms) override;

private:
    Sleeper &m_inner;
    TickTimer *m_timer = nullptr;
};
