/*
 * Loads three sound libraries at run time and hands out tables of their functions. Each public
 * accessor goes through one template, which on its first call picks the matching load overload,
 * fills a static table and remembers whether that worked. Later calls return the same table, or
 * the same null, without touching the library again. The three are independent: one that fails to
 * load leaves the other two usable.
 */
#include "sound/soundlibs.h"

#include "platform/libraryfunction.h"

#include <QLibrary>

namespace {

// The version selects the binary interface: on Linux "asound" with 2 asks for libasound.so.2, so
// the unversioned development link need not be installed.
bool open(QLibrary &lib, const char *name, int version)
{
    lib.setFileNameAndVersion(QString::fromLatin1(name), version);
    return lib.load();
}

bool load(PulseApi &api)
{
    static QLibrary lib;
    // The && chain looks up nothing unless the library opened, and one failed lookup refuses the
    // whole table. The compiler cannot match a quoted name to its field, so a new function needs
    // its field, type and string kept in step by hand.
    return open(lib, "pulse", 0) && libs::resolve(lib, api.threaded_mainloop_new, "pa_threaded_mainloop_new")
        && libs::resolve(lib, api.threaded_mainloop_free, "pa_threaded_mainloop_free")
        && libs::resolve(lib, api.threaded_mainloop_start, "pa_threaded_mainloop_start")
        && libs::resolve(lib, api.threaded_mainloop_stop, "pa_threaded_mainloop_stop")
        && libs::resolve(lib, api.threaded_mainloop_lock, "pa_threaded_mainloop_lock")
        && libs::resolve(lib, api.threaded_mainloop_unlock, "pa_threaded_mainloop_unlock")
        && libs::resolve(lib, api.threaded_mainloop_wait, "pa_threaded_mainloop_wait")
        && libs::resolve(lib, api.threaded_mainloop_signal, "pa_threaded_mainloop_signal")
        && libs::resolve(lib, api.threaded_mainloop_get_api, "pa_threaded_mainloop_get_api")
        && libs::resolve(lib, api.context_new, "pa_context_new")
        && libs::resolve(lib, api.context_set_state_callback, "pa_context_set_state_callback")
        && libs::resolve(lib, api.context_connect, "pa_context_connect")
        && libs::resolve(lib, api.context_disconnect, "pa_context_disconnect")
        && libs::resolve(lib, api.context_unref, "pa_context_unref")
        && libs::resolve(lib, api.context_get_state, "pa_context_get_state")
        && libs::resolve(lib, api.stream_new, "pa_stream_new")
        && libs::resolve(lib, api.stream_set_write_callback, "pa_stream_set_write_callback")
        && libs::resolve(lib, api.stream_connect_playback, "pa_stream_connect_playback")
        && libs::resolve(lib, api.stream_disconnect, "pa_stream_disconnect")
        && libs::resolve(lib, api.stream_unref, "pa_stream_unref") && libs::resolve(lib, api.stream_write, "pa_stream_write")
        && libs::resolve(lib, api.stream_drain, "pa_stream_drain")
        && libs::resolve(lib, api.operation_unref, "pa_operation_unref");
}

bool load(SndfileApi &api)
{
    static QLibrary lib;
    return open(lib, "sndfile", 1) && libs::resolve(lib, api.open, "sf_open")
        && libs::resolve(lib, api.readf_float, "sf_readf_float") && libs::resolve(lib, api.close, "sf_close")
        && libs::resolve(lib, api.strerror, "sf_strerror");
}

bool load(AlsaApi &api)
{
    static QLibrary lib;
    return open(lib, "asound", 2) && libs::resolve(lib, api.pcm_open, "snd_pcm_open")
        && libs::resolve(lib, api.pcm_set_params, "snd_pcm_set_params") && libs::resolve(lib, api.pcm_writei, "snd_pcm_writei")
        && libs::resolve(lib, api.pcm_recover, "snd_pcm_recover") && libs::resolve(lib, api.pcm_delay, "snd_pcm_delay")
        && libs::resolve(lib, api.pcm_drop, "snd_pcm_drop") && libs::resolve(lib, api.pcm_close, "snd_pcm_close")
        && libs::resolve(lib, api.strerror, "snd_strerror")
        && libs::resolve(lib, api.lib_error_set_handler, "snd_lib_error_set_handler");
}

// The load overloads must stay above this template: being in an unnamed namespace, one declared
// below would not be found.
template<typename Api>
const Api *loaded()
{
    static Api api{};
    // A failure is kept for the rest of the run too, so a library installed meanwhile is noticed
    // only after a restart. Initialising a local static is thread-safe, so simultaneous first
    // calls load once.
    static const bool ok = load(api);
    // A failed load may leave the table half filled, hence null instead of its address.
    return ok ? &api : nullptr;
}

} // namespace

const PulseApi *pulseApi()
{
    return loaded<PulseApi>();
}

const SndfileApi *sndfileApi()
{
    return loaded<SndfileApi>();
}

const AlsaApi *alsaApi()
{
    return loaded<AlsaApi>();
}
