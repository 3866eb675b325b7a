// The sound-server client library, the sound-file library and ALSA's library, reached through
// the libraries loaded when a sound first needs them rather than at program start: the client
// and what it brings with it (a dozen shared libraries, the file library among them) would cost
// every start of the programs, and most starts play nothing for a while. ALSA's library is
// loaded only on a machine where no audio server answers.
#pragma once

#include <alsa/asoundlib.h>
#include <pulse/pulseaudio.h>
#include <sndfile.h>

struct PulseApi
{
    decltype(&pa_threaded_mainloop_new) threaded_mainloop_new;
    decltype(&pa_threaded_mainloop_free) threaded_mainloop_free;
    decltype(&pa_threaded_mainloop_start) threaded_mainloop_start;
    decltype(&pa_threaded_mainloop_stop) threaded_mainloop_stop;
    decltype(&pa_threaded_mainloop_lock) threaded_mainloop_lock;
    decltype(&pa_threaded_mainloop_unlock) threaded_mainloop_unlock;
    decltype(&pa_threaded_mainloop_wait) threaded_mainloop_wait;
    decltype(&pa_threaded_mainloop_signal) threaded_mainloop_signal;
    decltype(&pa_threaded_mainloop_get_api) threaded_mainloop_get_api;
    decltype(&pa_context_new) context_new;
    decltype(&pa_context_set_state_callback) context_set_state_callback;
    decltype(&pa_context_connect) context_connect;
    decltype(&pa_context_disconnect) context_disconnect;
    decltype(&pa_context_unref) context_unref;
    decltype(&pa_context_get_state) context_get_state;
    decltype(&pa_stream_new) stream_new;
    decltype(&pa_stream_set_write_callback) stream_set_write_callback;
    decltype(&pa_stream_connect_playback) stream_connect_playback;
    decltype(&pa_stream_disconnect) stream_disconnect;
    decltype(&pa_stream_unref) stream_unref;
    decltype(&pa_stream_write) stream_write;
    decltype(&pa_stream_drain) stream_drain;
    decltype(&pa_operation_unref) operation_unref;
};

struct SndfileApi
{
    decltype(&sf_open) open;
    decltype(&sf_readf_float) readf_float;
    decltype(&sf_close) close;
    decltype(&sf_strerror) strerror;
};

struct AlsaApi
{
    decltype(&snd_pcm_open) pcm_open;
    decltype(&snd_pcm_set_params) pcm_set_params;
    decltype(&snd_pcm_writei) pcm_writei;
    decltype(&snd_pcm_recover) pcm_recover;
    decltype(&snd_pcm_delay) pcm_delay;
    decltype(&snd_pcm_drop) pcm_drop;
    decltype(&snd_pcm_close) pcm_close;
    decltype(&snd_strerror) strerror;
    decltype(&snd_lib_error_set_handler) lib_error_set_handler;
};

// The functions, loaded on the first call; null when the library cannot be loaded (then there
// is no sound, as without an audio server).
const PulseApi *pulseApi();
const SndfileApi *sndfileApi();
const AlsaApi *alsaApi();
