#include "teacher/editor/loudness/ebur128lib.h"

#include <QLibrary>

#include <mutex>

namespace {

template<typename F>
bool resolve(QLibrary &lib, F &f, const char *name)
{
    f = reinterpret_cast<F>(lib.resolve(name));
    return f != nullptr;
}

struct Loader
{
    std::mutex lock;
    QString fileName;
    bool tried = false;
    bool ok = false;
    QLibrary lib;
    Ebur128Api api{};
};

Loader &loader()
{
    static Loader l;
    return l;
}

} // namespace

const Ebur128Api *ebur128Api()
{
    Loader &l = loader();
    std::lock_guard<std::mutex> guard(l.lock);
    if (!l.tried) {
        l.tried = true;
        if (l.fileName.isEmpty())
            l.lib.setFileNameAndVersion(QStringLiteral("ebur128"), 1);
        else
            l.lib.setFileName(l.fileName);
        l.ok = l.lib.load() && resolve(l.lib, l.api.init, "ebur128_init") && resolve(l.lib, l.api.destroy, "ebur128_destroy")
            && resolve(l.lib, l.api.add_frames_short, "ebur128_add_frames_short")
            && resolve(l.lib, l.api.loudness_global, "ebur128_loudness_global")
            && resolve(l.lib, l.api.true_peak, "ebur128_true_peak");
    }
    return l.ok ? &l.api : nullptr;
}

void setEbur128LibraryFile(const QString &fileName)
{
    Loader &l = loader();
    std::lock_guard<std::mutex> guard(l.lock);
    // The library once loaded stays mapped; only the functions are looked up again.
    l.fileName = fileName;
    l.tried = false;
    l.ok = false;
}
