/*
 * Loads the PulseAudio, libsndfile and ALSA client libraries at run time, each into its own table
 * of function pointers. The three public functions go through loaded, which picks the load
 * overload by table type and remembers its outcome. The libraries do not depend on one another
 * here: a missing one makes only its own function return null, and it is not looked for again
 * during the run.
 */
#include "sound/soundlibs.h"

#include <QLibrary>

namespace {

template<typename F>
bool resolve(QLibrary &lib, F &f, const char *name)
{
    // The signature comes from the field, not the library, so a name paired with the wrong field
    // would still compile and then be called with the wrong arguments.
    f = reinterpret_cast<F>(lib.resolve(name));
    return f != nullptr;
}

// The version becomes part of the file name: "pulse" with 0 is libpulse.so.0 on Linux, so the
// unversioned link of a development package is not needed.
bool open(QLibrary &lib, const char *name, int version)
{
    lib.setFileNameAndVersion(QString::fromLatin1(name), version);
    return lib.load();
}

bool load(PulseApi &api)
{
    static QLibrary lib;
    // The library must open before any lookup; one missing name then fails the whole table.
    return open(lib, "pulse", 0) && resolve(lib, api.threaded_mainloop_new, "pa_threaded_mainloop_new")
        && resolve(lib, api.threaded_mainloop_free, "pa_threaded_mainloop_free")
        && resolve(lib, api.threaded_mainloop_start, "pa_threaded_mainloop_start")
        && resolve(lib, api.threaded_mainloop_stop, "pa_threaded_mainloop_stop")
        && resolve(lib, api.threaded_mainloop_lock, "pa_threaded_mainloop_lock")
        && resolve(lib, api.threaded_mainloop_unlock, "pa_threaded_mainloop_unlock")
        && resolve(lib, api.threaded_mainloop_wait, "pa_threaded_mainloop_wait")
        && resolve(lib, api.threaded_mainloop_signal, "pa_threaded_mainloop_signal")
        && resolve(lib, api.threaded_mainloop_get_api, "pa_threaded_mainloop_get_api")
        && resolve(lib, api.context_new, "pa_context_new")
        && resolve(lib, api.context_set_state_callback, "pa_context_set_state_callback")
        && resolve(lib, api.context_connect, "pa_context_connect")
        && resolve(lib, api.context_disconnect, "pa_context_disconnect")
        && resolve(lib, api.context_unref, "pa_context_unref")
        && resolve(lib, api.context_get_state, "pa_context_get_state")
        && resolve(lib, api.stream_new, "pa_stream_new")
        && resolve(lib, api.stream_set_write_callback, "pa_stream_set_write_callback")
        && resolve(lib, api.stream_connect_playback, "pa_stream_connect_playback")
        && resolve(lib, api.stream_disconnect, "pa_stream_disconnect")
        && resolve(lib, api.stream_unref, "pa_stream_unref") && resolve(lib, api.stream_write, "pa_stream_write")
        && resolve(lib, api.stream_drain, "pa_stream_drain")
        && resolve(lib, api.operation_unref, "pa_operation_unref");
}

bool load(SndfileApi &api)
{
    static QLibrary lib;
    return open(lib, "sndfile", 1) && resolve(lib, api.open, "sf_open")
        && resolve(lib, api.readf_float, "sf_readf_float") && resolve(lib, api.close, "sf_close")
        && resolve(lib, api.strerror, "sf_strerror");
}

bool load(AlsaApi &api)
{
    static QLibrary lib;
    return open(lib, "asound", 2) && resolve(lib, api.pcm_open, "snd_pcm_open")
        && resolve(lib, api.pcm_set_params, "snd_pcm_set_params") && resolve(lib, api.pcm_writei, "snd_pcm_writei")
        && resolve(lib, api.pcm_recover, "snd_pcm_recover") && resolve(lib, api.pcm_delay, "snd_pcm_delay")
        && resolve(lib, api.pcm_drop, "snd_pcm_drop") && resolve(lib, api.pcm_close, "snd_pcm_close")
        && resolve(lib, api.strerror, "snd_strerror")
        && resolve(lib, api.lib_error_set_handler, "snd_lib_error_set_handler");
}

template<typename Api>
const Api *loaded()
{
    // Each table type gets its own pair of statics. Their initialisation runs once even when
    // threads arrive together, and api must come first because load fills it.
    static Api api{};
    static const bool ok = load(api);
    return ok ? &api : nullptr;
}

} // namespace

const PulseApi *pulseApi()
{
    // Cheap after the first call, so Locked can ask for the table at every lock and unlock.
    return loaded<PulseApi>();
}

const SndfileApi *sndfileApi()
{
    return loaded<SndfileApi>();
}

const AlsaApi *alsaApi()
{
    // Also called on the playing thread, which gets the table that play has already loaded.
    return loaded<AlsaApi>();
}
