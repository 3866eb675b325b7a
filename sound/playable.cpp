#include "sound/playable.h"

#include "platform/files.h"

#include <QFile>

#include <SDL.h>

bool soundIsPlayable(const QString &path)
{
    const QString found = files::findFile(path);
    if (found.isEmpty())
        return false;
    // The player hands WAV files to SDL's own WAV decoder (the mixer does so inside Mix_LoadWAV);
    // asking that decoder directly needs no open device, so a machine without sound can check too.
    SDL_AudioSpec spec;
    Uint8 *buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(QFile::encodeName(found).constData(), &spec, &buffer, &length))
        return false;
    SDL_FreeWAV(buffer);
    return length > 0;
}
