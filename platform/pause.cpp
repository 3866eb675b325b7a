#include "platform/pause.h"

#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QPointer>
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

// Whether a display server's event is the pupil's input: a key, a button, a pointer move or a
// touch, in the core protocol or in the input extension (XI2), which Qt reads pointers and
// touches through.
#ifdef VELGO_HAVE_XCB
bool isRawInput(const xcb_generic_event_t *event, quint8 inputExtension)
{
    switch (event->response_type & 0x7F) {
    case XCB_KEY_PRESS:
    case XCB_KEY_RELEASE:
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE:
    case XCB_MOTION_NOTIFY: return true;
    case XCB_GE_GENERIC: {
        const auto *generic = reinterpret_cast<const xcb_ge_generic_event_t *>(event);
        if (!inputExtension || generic->extension != inputExtension)
            return false;
        // XI_KeyPress .. XI_Motion are 2 to 6; XI_TouchBegin .. XI_TouchEnd are 18 to 20.
        return (generic->event_type >= 2 && generic->event_type <= 6)
               || (generic->event_type >= 18 && generic->event_type <= 20);
    }
    default: return false;
    }
}
#endif

// Stands between the window system and the widgets during a pause: it drops every click, key,
// wheel turn and touch. On X, input travels through the display server's socket and a reader
// thread in Qt, so when a pause ends nothing in the program can tell whether everything the
// pupil did before that moment has come in. So at the end the gate sends the server a request
// (a property change on one of the program's windows) and drops the server's input events
// stamped with an earlier request number, before Qt makes anything of them, however late they
// are read. Input after it, and input that does not come from the server, goes through.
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
        m_asked = false;
        if (!m_serverInputClosed && connectServer()) {
            m_serverInputClosed = true;
            QCoreApplication::instance()->eventDispatcher()->installNativeEventFilter(this);
        }
    }

    // The pause is over. What Qt queued before and during it is fetched and dropped; it comes in
    // two rounds (raw events first, then the input events made of them). A timer that fell due
    // in the pause skips that tick, as it would have had the program been waiting.
    void reopen()
    {
        m_dropTicks = true;
        for (int round = 0; round < 3; ++round)
            QCoreApplication::processEvents();
        m_dropTicks = false;
        m_closed = false;
        if (m_serverInputClosed && !askServer())
            openToServer();
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Timer)
            return m_dropTicks;
        return m_closed && isInput(event->type());
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
#ifdef VELGO_HAVE_XCB
        if (!m_serverInputClosed || eventType != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        // Each event carries the number of the program's last request the server had handled
        // when it made the event (16 bits, counting on).
        const bool afterRequest = m_asked && qint16(quint16(event->sequence - m_request)) >= 0;
        const auto *notify = reinterpret_cast<const xcb_property_notify_event_t *>(event);
        if ((event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY && notify->atom == m_atom) {
            if (afterRequest)
                openToServer();
            return true;
        }
        if (!isRawInput(event, m_inputExtension))
            return false;
        if (afterRequest)
            openToServer(); // input comes in order: nothing from before can follow
        return !afterRequest;
#else
        Q_UNUSED(eventType);
        Q_UNUSED(message);
        return false;
#endif
    }

private:
    explicit InputGate(QObject *parent) : QObject(parent) {}

#ifdef VELGO_HAVE_XCB
    static xcb_connection_t *connection()
    {
        auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        return x11 ? x11->connection() : nullptr;
    }
#endif

    // On X: the atom of the question and the input extension's number, asked once; false where
    // there is no X.
    bool connectServer()
    {
#ifdef VELGO_HAVE_XCB
        xcb_connection_t *c = connection();
        if (!c)
            return false;
        if (!m_atom) {
            static const char name[] = "_VELGO_PAUSE_END";
            static const char extension[] = "XInputExtension";
            const auto atomCookie = xcb_intern_atom(c, 0, std::strlen(name), name);
            const auto extensionCookie = xcb_query_extension(c, std::strlen(extension), extension);
            xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(c, atomCookie, nullptr);
            xcb_query_extension_reply_t *input = xcb_query_extension_reply(c, extensionCookie, nullptr);
            if (atom)
                m_atom = atom->atom;
            if (input && input->present)
                m_inputExtension = input->major_opcode;
            std::free(atom);
            std::free(input);
        }
        return m_atom != 0;
#else
        return false;
#endif
    }

    // Sends the request after which the server's input is the pupil's again; false where it
    // cannot be sent.
    bool askServer()
    {
#ifdef VELGO_HAVE_XCB
        xcb_connection_t *c = connection();
        xcb_window_t window = 0;
        for (QWindow *w : QGuiApplication::topLevelWindows()) {
            if (w->handle()) {
                window = xcb_window_t(w->winId());
                break;
            }
        }
        if (!c || !window)
            return false;
        // Appending nothing changes nothing but still makes the server tell the window's owner,
        // which ends the watch.
        const xcb_void_cookie_t request =
            xcb_change_property(c, XCB_PROP_MODE_APPEND, window, m_atom, XCB_ATOM_CARDINAL, 32, 0, nullptr);
        xcb_flush(c);
        m_request = quint16(request.sequence);
        m_asked = true;
        return true;
#else
        return false;
#endif
    }

    // The server's input goes through again; the filter comes off once the event it is looking
    // at has been dealt with.
    void openToServer()
    {
        m_serverInputClosed = false;
        QMetaObject::invokeMethod(
            this, [this] {
                if (!m_serverInputClosed)
                    QCoreApplication::instance()->eventDispatcher()->removeNativeEventFilter(this);
            },
            Qt::QueuedConnection);
    }

    bool m_closed = false;
    bool m_dropTicks = false;
    bool m_serverInputClosed = false;
    bool m_asked = false;
    quint16 m_request = 0;
    quint32 m_atom = 0;
    quint8 m_inputExtension = 0;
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
