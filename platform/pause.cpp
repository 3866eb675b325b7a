#include "platform/pause.h"

#include <QCoreApplication>
#include <QEvent>

namespace {

// Swallows every click, key, wheel turn and touch, whichever object it is meant for; once the
// pause is over, also the timer ticks that fell due in it.
class InputSwallower : public QObject
{
public:
    bool pauseOver = false;

    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Timer: return pauseOver;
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
        case QEvent::ContextMenu: return true;
        default: return false;
        }
    }
};

} // namespace

void pauseIgnoringInput(Sleeper &sleeper, int ms)
{
    QCoreApplication *app = QCoreApplication::instance();
    InputSwallower swallower;
    if (app)
        app->installEventFilter(&swallower);
    sleeper.sleep(ms);
    if (app) {
        // What the window system queued during the pause is fetched and dropped now; it comes in
        // two rounds (raw events first, then the input events made of them). A timer that fell
        // due meanwhile skips that tick, as it would have had the program been waiting.
        swallower.pauseOver = true;
        for (int round = 0; round < 3; ++round)
            QCoreApplication::processEvents();
        app->removeEventFilter(&swallower);
    }
}
