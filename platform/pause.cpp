#include "platform/pause.h"

#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QEventLoop>
#include <QGuiApplication>
#include <QInputEvent>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#ifdef VELGO_HAVE_XCB
#include <xcb/xcb.h>
#endif

#include <cstdlib>
#include <cstring>

namespace {

bool isInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::ContextMenu: return true;
    default: return false;
    }
}

// Stands between the window system and the widgets once the program has made its first pause.
// While closed it drops every click, key, wheel turn and touch. When a pause ends on X, the
// program cannot know from Qt's queue whether the display server has sent everything the pupil
// did before that moment: the events travel through the server's socket and a reader thread. So
// the gate asks the server for its time (a property change on one of our windows comes back as
// an event stamped with the server's clock, and after every event the server generated before
// it) and from then on drops exactly the input stamped no later than that.
class InputGate : public QObject, public QAbstractNativeEventFilter
{
public:
    static InputGate &instance()
    {
        static QPointer<InputGate> gate;
        if (!gate) {
            gate = new InputGate(QCoreApplication::instance());
            QCoreApplication::instance()->installEventFilter(gate);
        }
        return *gate;
    }

    void close()
    {
        m_closed = true;
        m_haveEnd = false;
    }

    // The pause is over: what the window system queued meanwhile is fetched and dropped. A timer
    // that fell due in the pause skips that tick, as it would have had the program been waiting.
    void reopen()
    {
        m_dropTicks = true;
        if (!askServerTime()) {
            // No display server to ask: what was queued comes in two rounds (raw events first,
            // then the input events made of them).
            for (int round = 0; round < 3; ++round)
                QCoreApplication::processEvents();
        } else {
            QEventLoop loop;
            m_waiting = &loop;
            QObject::connect(&m_deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
            QCoreApplication::instance()->eventDispatcher()->installNativeEventFilter(this);
            m_deadline.start(1000);
            loop.exec();
            m_deadline.stop();
            QCoreApplication::instance()->eventDispatcher()->removeNativeEventFilter(this);
            QObject::disconnect(&m_deadline, nullptr, &loop, nullptr);
            m_waiting = nullptr;
        }
        m_dropTicks = false;
        m_closed = false;
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Timer)
            return m_dropTicks && watched != &m_deadline;
        if (!isInput(event->type()))
            return false;
        if (m_closed)
            return true;
        if (!m_haveEnd || !event->isInputEvent())
            return false;
        // The server's clock is 32 bits of milliseconds and wraps after 49 days.
        const auto stamp = quint32(static_cast<QInputEvent *>(event)->timestamp());
        return qint32(stamp - m_end) <= 0;
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
#ifdef VELGO_HAVE_XCB
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto *notify = reinterpret_cast<const xcb_property_notify_event_t *>(event);
        if (notify->atom != m_atom || notify->window != m_window)
            return false;
        m_end = notify->time;
        m_haveEnd = true;
        // Input stamped later is the pupil's again, even if Qt has it queued already.
        m_closed = false;
        if (m_waiting)
            m_waiting->quit();
        return true;
#else
        Q_UNUSED(eventType);
        Q_UNUSED(message);
        return false;
#endif
    }

private:
    explicit InputGate(QObject *parent) : QObject(parent) { m_deadline.setSingleShot(true); }

    // Sends the request whose answer carries the server's time; false where there is no X.
    bool askServerTime()
    {
#ifdef VELGO_HAVE_XCB
        auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
        if (!connection)
            return false;
        m_window = 0;
        for (QWindow *window : QGuiApplication::topLevelWindows()) {
            if (window->handle()) {
                m_window = xcb_window_t(window->winId());
                break;
            }
        }
        if (!m_window)
            return false;
        if (!m_atom) {
            static const char name[] = "_VELGO_PAUSE_END";
            xcb_intern_atom_reply_t *reply =
                xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
            if (!reply)
                return false;
            m_atom = reply->atom;
            std::free(reply);
        }
        // Appending nothing changes nothing but still makes the server tell the window's owner.
        xcb_change_property(connection, XCB_PROP_MODE_APPEND, m_window, m_atom, XCB_ATOM_CARDINAL, 32, 0, nullptr);
        xcb_flush(connection);
        return true;
#else
        return false;
#endif
    }

    bool m_closed = false;
    bool m_dropTicks = false;
    bool m_haveEnd = false;
    quint32 m_end = 0;
    quint32 m_atom = 0;
    quint32 m_window = 0;
    QTimer m_deadline;
    QEventLoop *m_waiting = nullptr;
};

} // namespace

void pauseIgnoringInput(Sleeper &sleeper, int ms)
{
    if (!QCoreApplication::instance()) {
        sleeper.sleep(ms);
        return;
    }
    InputGate &gate = InputGate::instance();
    gate.close();
    sleeper.sleep(ms);
    gate.reopen();
}
