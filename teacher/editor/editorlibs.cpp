#include "teacher/editor/editorlibs.h"

#include <QLibrary>
#include <QString>

namespace edit {

namespace {

template<typename F>
bool resolve(QLibrary &lib, F &f, const char *name)
{
    f = reinterpret_cast<F>(lib.resolve(name));
    return f != nullptr;
}

bool load(QLibrary &lib, SdlApi &api)
{
    lib.setFileNameAndVersion(QStringLiteral("SDL2-2.0"), 0);
    return lib.load() && resolve(lib, api.InitSubSystem, "SDL_InitSubSystem")
        && resolve(lib, api.QuitSubSystem, "SDL_QuitSubSystem") && resolve(lib, api.GetError, "SDL_GetError")
        && resolve(lib, api.OpenAudioDevice, "SDL_OpenAudioDevice")
        && resolve(lib, api.PauseAudioDevice, "SDL_PauseAudioDevice")
        && resolve(lib, api.CloseAudioDevice, "SDL_CloseAudioDevice");
}

bool load(QLibrary &lib, EspeakApi &api)
{
    lib.setFileNameAndVersion(QStringLiteral("espeak-ng"), 1);
    return lib.load() && resolve(lib, api.Initialize, "espeak_Initialize")
        && resolve(lib, api.SetSynthCallback, "espeak_SetSynthCallback")
        && resolve(lib, api.SetVoiceByName, "espeak_SetVoiceByName") && resolve(lib, api.Synth, "espeak_Synth")
        && resolve(lib, api.ListVoices, "espeak_ListVoices") && resolve(lib, api.SetParameter, "espeak_SetParameter");
}

// Loaded once; the library stays for the rest of the run (its threads and callbacks may still
// be running when a caller is done with it).
template<typename Api>
const Api *loaded(QString *why)
{
    static QLibrary lib;
    static Api api{};
    static const bool ok = load(lib, api);
    if (!ok && why)
        *why = lib.errorString();
    return ok ? &api : nullptr;
}

} // namespace

const SdlApi *sdlApi(QString *why)
{
    return loaded<SdlApi>(why);
}

const EspeakApi *espeakApi(QString *why)
{
    return loaded<EspeakApi>(why);
}

} // namespace edit
