// The microphone library (SDL) and the speech synthesizer (espeak-ng), reached through the
// libraries loaded when the teacher first records or lets a text be spoken, not at program
// start: the two bring some thirty shared libraries with them (the sound server's client, the
// sound-file library and its codecs, the Wayland and display-buffer libraries), which would cost
// every start of the teacher's program, and most starts never record.
#pragma once

#include <SDL.h>
#include <espeak-ng/speak_lib.h>

struct SdlApi
{
    decltype(&SDL_InitSubSystem) InitSubSystem;
    decltype(&SDL_QuitSubSystem) QuitSubSystem;
    decltype(&SDL_GetError) GetError;
    decltype(&SDL_OpenAudioDevice) OpenAudioDevice;
    decltype(&SDL_PauseAudioDevice) PauseAudioDevice;
    decltype(&SDL_CloseAudioDevice) CloseAudioDevice;
};

struct EspeakApi
{
    decltype(&espeak_Initialize) Initialize;
    decltype(&espeak_SetSynthCallback) SetSynthCallback;
    decltype(&espeak_SetVoiceByName) SetVoiceByName;
    decltype(&espeak_Synth) Synth;
    decltype(&espeak_ListVoices) ListVoices;
    decltype(&espeak_SetParameter) SetParameter;
};

namespace edit {

// The functions, loaded on the first call; null when the library cannot be loaded (its package
// is missing), with the loader's reason in `why` when given.
const SdlApi *sdlApi(QString *why = nullptr);
const EspeakApi *espeakApi(QString *why = nullptr);

} // namespace edit
