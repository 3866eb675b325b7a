/*
 * Supplies the real pauses, clock and random numbers; reseed sets the state from the clock and
 * next steps it.
 */
#include "platform/seams.h"

#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <chrono>

void SystemSleeper::sleep(int ms)
{
    QThread::msleep(ms);
}

void AnimatingSleeper::sleep(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTime();
}

void ClockSeededRandom::reseed()
{
    m_state = static_cast<unsigned long long>(std::chrono::system_clock::now().time_since_epoch().count());
}

double ClockSeededRandom::next()
{
    // splitmix64: small, fast, and good enough for drawing ten task numbers.
    m_state += 0x9E3779B97F4A7C15ULL;
    // z is scrambled as a copy; m_state itself only moves by the constant.
    unsigned long long z = m_state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    // Below 2^53 a double holds integers exactly, so the result stays under 1.
    return double(z >> 11) * (1.0 / 9007199254740992.0); // top 53 bits over 2^53
}
