/*
 * Binds the SDL and espeak-ng functions by name at run time into tables of function pointers. Both
 * public functions go through loaded, whose statics exist once for each table type, so one library
 * can fail while the other works. The table's type also picks the matching load overload.
 */
#include "teacher/editor/editorlibs.h"

#include "platform/libraryfunction.h"

#include <QLibrary>
#include <QString>

namespace edit {

namespace {

bool load(QLibrary &lib, SdlApi &api)
{
    lib.setFileNameAndVersion(QStringLiteral("SDL2-2.0"), 0);
    // The chain stops at the first function not found and leaves the rest of the table null, so a
    // table is handed out only when all of it resolved.
    return lib.load() && libs::resolve(lib, api.InitSubSystem, "SDL_InitSubSystem")
        && libs::resolve(lib, api.QuitSubSystem, "SDL_QuitSubSystem") && libs::resolve(lib, api.GetError, "SDL_GetError")
        && libs::resolve(lib, api.OpenAudioDevice, "SDL_OpenAudioDevice")
        && libs::resolve(lib, api.PauseAudioDevice, "SDL_PauseAudioDevice")
        && libs::resolve(lib, api.CloseAudioDevice, "SDL_CloseAudioDevice");
}

bool load(QLibrary &lib, EspeakApi &api)
{
    lib.setFileNameAndVersion(QStringLiteral("espeak-ng"), 1);
    return lib.load() && libs::resolve(lib, api.Initialize, "espeak_Initialize")
        && libs::resolve(lib, api.SetSynthCallback, "espeak_SetSynthCallback")
        && libs::resolve(lib, api.SetVoiceByName, "espeak_SetVoiceByName") && libs::resolve(lib, api.Synth, "espeak_Synth")
        && libs::resolve(lib, api.ListVoices, "espeak_ListVoices") && libs::resolve(lib, api.SetParameter, "espeak_SetParameter");
}

// Loaded once; the library stays for the rest of the run (its threads and callbacks may still
// be running when a caller is done with it).
template<typename Api>
const Api *loaded(QString *why)
{
    static QLibrary lib;
    static Api api{};
    // Runs on the first call only, and a failure is kept too: a library installed afterwards is
    // found at the next start of the program.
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
