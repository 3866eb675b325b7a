/*
 * Opens SDL2 at run time and fills a table of function pointers from it. The first call of sdlApi
 * runs load, which opens the library and then looks up one name after another. The outcome is kept
 * for the rest of the run, so a failed load is not tried again and later calls cost next to
 * nothing.
 */
#include "sound/sdlapi.h"

#include <QLibrary>

namespace {

#ifdef Q_OS_WIN
const char *const kLibrary = "SDL2";
const int kVersion = -1;
#else
const char *const kLibrary = "SDL2-2.0";
// With version 0 this becomes libSDL2-2.0.so.0 on Linux.
const int kVersion = 0;
#endif

template<typename F>
bool resolve(QLibrary &lib, F &f, const char *name)
{
    f = reinterpret_cast<F>(lib.resolve(name));
    return f != nullptr;
}

bool load(SdlApi &api)
{
    static QLibrary lib;
    if (kVersion >= 0)
        lib.setFileNameAndVersion(QString::fromLatin1(kLibrary), kVersion);
    else
        lib.setFileName(QString::fromLatin1(kLibrary));
    if (!lib.load())
        return false;
    // The chain stops at the first missing name and leaves the later pointers null, which is why
    // sdlApi withholds the table unless load succeeds.
    return resolve(lib, api.SetHint, "SDL_SetHint") && resolve(lib, api.InitSubSystem, "SDL_InitSubSystem")
        && resolve(lib, api.QuitSubSystem, "SDL_QuitSubSystem")
        && resolve(lib, api.OpenAudioDevice, "SDL_OpenAudioDevice")
        && resolve(lib, api.CloseAudioDevice, "SDL_CloseAudioDevice")
        && resolve(lib, api.PauseAudioDevice, "SDL_PauseAudioDevice")
        && resolve(lib, api.GetAudioDeviceStatus, "SDL_GetAudioDeviceStatus")
        && resolve(lib, api.QueueAudio, "SDL_QueueAudio") && resolve(lib, api.ClearQueuedAudio, "SDL_ClearQueuedAudio")
        && resolve(lib, api.GetQueuedAudioSize, "SDL_GetQueuedAudioSize")
        && resolve(lib, api.RWFromFile, "SDL_RWFromFile") && resolve(lib, api.LoadWAV_RW, "SDL_LoadWAV_RW")
        && resolve(lib, api.FreeWAV, "SDL_FreeWAV") && resolve(lib, api.BuildAudioCVT, "SDL_BuildAudioCVT")
        && resolve(lib, api.ConvertAudio, "SDL_ConvertAudio");
}

} // namespace

const SdlApi *sdlApi()
{
    static SdlApi api{};
    static const bool loaded = load(api);
    return loaded ? &api : nullptr;
}
