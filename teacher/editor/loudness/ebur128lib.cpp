/*
 * Loads the loudness library at the first request and keeps the outcome, good or bad, in one
 * Loader shared by the whole process and guarded by its mutex. Later calls reuse it until
 * setEbur128LibraryFile clears it.
 */
#include "teacher/editor/loudness/ebur128lib.h"

#include "platform/libraryfunction.h"

#include <QLibrary>

#include <mutex>

namespace {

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
        // Set before the attempt, so a failed load is not tried again at each call.
        l.tried = true;
        if (l.fileName.isEmpty())
            l.lib.setFileNameAndVersion(QStringLiteral("ebur128"), 1);
        else
            l.lib.setFileName(l.fileName);
        // The chain stops at the first failure, so `ok` means that all five functions were found.
        l.ok = l.lib.load() && libs::resolve(l.lib, l.api.init, "ebur128_init") && libs::resolve(l.lib, l.api.destroy, "ebur128_destroy")
            && libs::resolve(l.lib, l.api.add_frames_short, "ebur128_add_frames_short")
            && libs::resolve(l.lib, l.api.loudness_global, "ebur128_loudness_global")
            && libs::resolve(l.lib, l.api.true_peak, "ebur128_true_peak");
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
