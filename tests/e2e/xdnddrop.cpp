// The other end of a drop in the end-to-end tests: a small X program that drops a file on the
// window at a point of the screen through the X server's drag-and-drop protocol (XDND, version
// 5), as a file manager does: it offers the file's address as "text/uri-list", moves over the
// target at that point, drops, hands the address over when the target asks for it, and waits
// for the target to say it is done. Prints "drop copied" when the target took it, "drop refused"
// when it would not, and ends.
// Usage: e2e_xdnd_drop FILE X Y
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <poll.h>
#include <time.h>

namespace {

Display *dpy;
Window self;
Atom aware, enter, position, status, leave, drop, finished, selection, actionCopy, uriList;

double nowMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// The server's time now: a property changed on our own window comes back stamped with it.
Time serverTime()
{
    const Atom stamp = XInternAtom(dpy, "E2E_TIMESTAMP", False);
    XChangeProperty(dpy, self, stamp, XA_STRING, 8, PropModeAppend, nullptr, 0);
    XEvent ev;
    XWindowEvent(dpy, self, PropertyChangeMask, &ev);
    return ev.xproperty.time;
}

bool isAware(Window w)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    const bool yes = XGetWindowProperty(dpy, w, aware, 0, 1, False, XA_ATOM, &type, &format, &count, &after, &data) == Success
        && type == XA_ATOM && count == 1;
    if (data)
        XFree(data);
    return yes;
}

// The XdndAware window under the root point (x, y): down the window tree from the root.
Window targetAt(int x, int y)
{
    Window from = DefaultRootWindow(dpy), child = None, found = None;
    int tx = 0, ty = 0;
    Window at = from;
    while (XTranslateCoordinates(dpy, DefaultRootWindow(dpy), at, x, y, &tx, &ty, &child) && child != None) {
        at = child;
        if (isAware(at))
            found = at;
    }
    return found;
}

void send(Window target, Atom type, long a1, long a2, long a3, long a4)
{
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = target;
    ev.xclient.message_type = type;
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = long(self);
    ev.xclient.data.l[1] = a1;
    ev.xclient.data.l[2] = a2;
    ev.xclient.data.l[3] = a3;
    ev.xclient.data.l[4] = a4;
    XSendEvent(dpy, target, False, NoEventMask, &ev);
    XFlush(dpy);
}

// Waits up to `ms` for a client message of `type` (answering requests for the data meanwhile).
bool waitFor(Atom type, XEvent &got, int ms, const std::string &uri)
{
    const double until = nowMs() + ms;
    while (nowMs() < until) {
        while (XPending(dpy)) {
            XEvent ev;
            XNextEvent(dpy, &ev);
            if (ev.type == SelectionRequest) {
                const XSelectionRequestEvent &r = ev.xselectionrequest;
                XEvent reply{};
                reply.xselection.type = SelectionNotify;
                reply.xselection.requestor = r.requestor;
                reply.xselection.selection = r.selection;
                reply.xselection.target = r.target;
                reply.xselection.time = r.time;
                reply.xselection.property = None;
                if (r.target == uriList || r.target == XA_STRING) {
                    XChangeProperty(dpy, r.requestor, r.property, r.target, 8, PropModeReplace,
                                    reinterpret_cast<const unsigned char *>(uri.data()), int(uri.size()));
                    reply.xselection.property = r.property;
                }
                XSendEvent(dpy, r.requestor, False, NoEventMask, &reply);
                XFlush(dpy);
            } else if (ev.type == ClientMessage && ev.xclient.message_type == type) {
                got = ev;
                return true;
            }
        }
        pollfd p{ConnectionNumber(dpy), POLLIN, 0};
        poll(&p, 1, 20);
    }
    return false;
}

std::string fileUri(const char *path)
{
    char full[PATH_MAX];
    if (!realpath(path, full))
        return {};
    std::string uri = "file://";
    for (const unsigned char *c = reinterpret_cast<const unsigned char *>(full); *c; ++c) {
        if (std::isalnum(*c) || std::strchr("/-._~", *c)) {
            uri += char(*c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", *c);
            uri += hex;
        }
    }
    return uri + "\r\n";
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: e2e_xdnd_drop FILE X Y\n");
        return 2;
    }
    const std::string uri = fileUri(argv[1]);
    const int x = std::atoi(argv[2]), y = std::atoi(argv[3]);
    dpy = XOpenDisplay(nullptr);
    if (!dpy || uri.empty()) {
        std::fprintf(stderr, "e2e_xdnd_drop: no display or no such file\n");
        return 2;
    }
    self = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), -10, -10, 1, 1, 0, 0, 0);
    XSelectInput(dpy, self, PropertyChangeMask);
    aware = XInternAtom(dpy, "XdndAware", False);
    enter = XInternAtom(dpy, "XdndEnter", False);
    position = XInternAtom(dpy, "XdndPosition", False);
    status = XInternAtom(dpy, "XdndStatus", False);
    leave = XInternAtom(dpy, "XdndLeave", False);
    drop = XInternAtom(dpy, "XdndDrop", False);
    finished = XInternAtom(dpy, "XdndFinished", False);
    selection = XInternAtom(dpy, "XdndSelection", False);
    actionCopy = XInternAtom(dpy, "XdndActionCopy", False);
    uriList = XInternAtom(dpy, "text/uri-list", False);

    const Window target = targetAt(x, y);
    if (target == None) {
        std::fprintf(stderr, "e2e_xdnd_drop: no window that takes drops at %d,%d\n", x, y);
        return 1;
    }
    const Time time = serverTime();
    XSetSelectionOwner(dpy, selection, self, time);
    // Version 5, one type: text/uri-list.
    send(target, enter, 5L << 24, long(uriList), None, None);
    XEvent answer;
    bool accepted = false;
    // A few positions on the way in, as a pointer moving over the target gives.
    for (int step = 0; step < 3; ++step) {
        send(target, position, 0, (long(x - 2 + step) << 16) | (y & 0xffff), long(time), long(actionCopy));
        if (!waitFor(status, answer, 3000, uri)) {
            std::fprintf(stderr, "e2e_xdnd_drop: the target does not answer\n");
            return 1;
        }
        accepted = answer.xclient.data.l[1] & 1;
    }
    if (!accepted) {
        send(target, leave, 0, 0, 0, 0);
        std::printf("drop refused\n");
        return 0;
    }
    send(target, drop, 0, long(time), 0, 0);
    if (!waitFor(finished, answer, 10000, uri)) {
        std::fprintf(stderr, "e2e_xdnd_drop: the target did not finish the drop\n");
        return 1;
    }
    const bool copied = (answer.xclient.data.l[1] & 1) && Atom(answer.xclient.data.l[2]) == actionCopy;
    std::printf("drop %s\n", copied ? "copied" : "refused");
    XCloseDisplay(dpy);
    return 0;
}
