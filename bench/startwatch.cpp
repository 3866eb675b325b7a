// Start-up time of a windowed program on an X display: from just before the program is started
// to the first drawing into one of its own top-level windows (the X server's damage report for a
// window created on the root that carries the program's process id), printed in milliseconds, followed by the processor time all its
// threads had used by then (ms; less disturbed by other programs on a busy machine). The program
// is then ended with SIGTERM.
// Usage: startwatch [--pid-file FILE] [--keep] [--maps FILE] PROGRAM [ARGS...]
//   --keep      leave the program running (its pid goes to the pid file)
//   --maps FILE the shared objects the program had mapped when it painted, one path a line: the
//               program is stopped the moment the paint is reported, so what it loads afterwards
//               (the teacher's program checks the lessons then) is not counted
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <dirent.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

double nowMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// Drawings smaller than this are not the window's first paint (a frame line, a 1 x 1 helper).
constexpr int kMinSide = 32;

// Whether `window` is one of the program's own: its _NET_WM_PID. A window manager's frame around
// it is a window of the root too, and is drawn (its title bar, its border) before the program
// has painted anything.
bool ownedBy(Display *dpy, Window window, pid_t pid)
{
    static const Atom wmPid = XInternAtom(dpy, "_NET_WM_PID", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    bool owned = false;
    if (XGetWindowProperty(dpy, window, wmPid, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data)
            == Success
        && data) {
        owned = format == 32 && count == 1 && pid_t(*reinterpret_cast<unsigned long *>(data)) == pid;
        XFree(data);
    }
    return owned;
}

// Processor time of every thread of the process so far, in milliseconds.
double cpuMs(pid_t pid)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/task", int(pid));
    DIR *tasks = opendir(path);
    if (!tasks)
        return -1;
    double total = 0;
    while (dirent *t = readdir(tasks)) {
        if (t->d_name[0] == '.')
            continue;
        char stat[320];
        std::snprintf(stat, sizeof stat, "/proc/%d/task/%s/schedstat", int(pid), t->d_name);
        if (FILE *f = std::fopen(stat, "r")) {
            unsigned long long ns = 0;
            if (std::fscanf(f, "%llu", &ns) == 1)
                total += ns / 1e6;
            std::fclose(f);
        }
    }
    closedir(tasks);
    return total;
}

// The distinct shared objects in the process's memory map.
void writeMaps(pid_t pid, const char *out)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/maps", int(pid));
    FILE *maps = std::fopen(path, "r");
    FILE *to = std::fopen(out, "w");
    if (!maps || !to) {
        if (maps)
            std::fclose(maps);
        if (to)
            std::fclose(to);
        return;
    }
    char line[4096];
    char last[4096] = "";
    while (std::fgets(line, sizeof line, maps)) {
        const char *file = std::strchr(line, '/');
        if (!file || !std::strstr(file, ".so"))
            continue;
        // The map lists a file once per mapped part, one after the other.
        if (std::strcmp(file, last) != 0) {
            std::fputs(file, to);
            std::snprintf(last, sizeof last, "%s", file);
        }
    }
    std::fclose(maps);
    std::fclose(to);
}

} // namespace

int main(int argc, char *argv[])
{
    int arg = 1;
    bool keep = false;
    const char *pidFile = nullptr;
    const char *mapsFile = nullptr;
    while (arg < argc && argv[arg][0] == '-') {
        if (!std::strcmp(argv[arg], "--maps") && arg + 1 < argc) {
            mapsFile = argv[arg + 1];
            arg += 2;
        } else if (!std::strcmp(argv[arg], "--keep")) {
            keep = true;
            ++arg;
        } else if (!std::strcmp(argv[arg], "--pid-file") && arg + 1 < argc) {
            pidFile = argv[arg + 1];
            arg += 2;
        } else {
            break;
        }
    }
    if (arg >= argc) {
        std::fprintf(stderr, "usage: startwatch [--pid-file FILE] [--keep] [--maps FILE] PROGRAM [ARGS...]\n");
        return 2;
    }
    Display *dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "startwatch: no X display\n");
        return 2;
    }
    int damageEvent = 0, damageError = 0;
    if (!XDamageQueryExtension(dpy, &damageEvent, &damageError)) {
        std::fprintf(stderr, "startwatch: the X server has no DAMAGE extension\n");
        return 2;
    }
    const Window root = DefaultRootWindow(dpy);
    XSelectInput(dpy, root, SubstructureNotifyMask);
    XSync(dpy, False);

    const double started = nowMs();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[arg], argv + arg);
        _exit(127);
    }
    if (pidFile) {
        if (FILE *f = std::fopen(pidFile, "w")) {
            std::fprintf(f, "%d\n", int(child));
            std::fclose(f);
        }
    }

    double painted = -1;
    const int fd = ConnectionNumber(dpy);
    while (painted < 0 && nowMs() - started < 20000) {
        while (XPending(dpy)) {
            XEvent ev;
            XNextEvent(dpy, &ev);
            if (ev.type == CreateNotify && ev.xcreatewindow.parent == root && !ev.xcreatewindow.override_redirect) {
                // Watch every new top-level window; the first large drawing into one of the
                // program's own is the paint.
                XDamageCreate(dpy, ev.xcreatewindow.window, XDamageReportNonEmpty);
                XFlush(dpy);
            } else if (ev.type == damageEvent + XDamageNotify) {
                const auto &d = reinterpret_cast<const XDamageNotifyEvent &>(ev);
                if (d.area.width >= kMinSide && d.area.height >= kMinSide && ownedBy(dpy, d.drawable, child)) {
                    painted = nowMs();
                    if (mapsFile) {
                        kill(child, SIGSTOP);
                        writeMaps(child, mapsFile);
                        kill(child, SIGCONT);
                    }
                    break;
                }
                XDamageSubtract(dpy, d.damage, None, None);
            }
        }
        if (painted >= 0)
            break;
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            std::fprintf(stderr, "startwatch: %s ended before it painted a window\n", argv[arg]);
            return 1;
        }
        pollfd p{fd, POLLIN, 0};
        poll(&p, 1, 5);
    }
    if (painted < 0) {
        std::fprintf(stderr, "startwatch: no window painted within 20 s\n");
        kill(child, SIGKILL);
        return 1;
    }
    std::printf("%.2f %.2f\n", painted - started, cpuMs(child));
    std::fflush(stdout);
    if (!keep) {
        kill(child, SIGTERM);
        int status = 0;
        waitpid(child, &status, 0);
    }
    XCloseDisplay(dpy);
    return 0;
}
