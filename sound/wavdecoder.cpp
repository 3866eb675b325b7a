#include "sound/wavdecoder.h"

#include "platform/files.h"
#include "sound/sdlapi.h"


#include <cstring>
#include <limits>

std::optional<QByteArray> wav::decode(const QString &path)
{
    const SdlApi *sdl = sdlApi();
    if (!sdl)
        return std::nullopt;
    SDL_RWops *file = sdl->RWFromFile(files::nativePath(path).constData(), "rb");
    if (!file)
        return std::nullopt;
    SDL_AudioSpec layout{};
    Uint8 *samples = nullptr;
    Uint32 length = 0;
    if (!sdl->LoadWAV_RW(file, 1, &layout, &samples, &length))
        return std::nullopt;

    SDL_AudioCVT cvt{};
    const int built = sdl->BuildAudioCVT(&cvt, layout.format, layout.channels, layout.freq, AUDIO_S16SYS, kChannels, kRate);
    std::optional<QByteArray> out;
    if (built < 0) {
        out = std::nullopt;
    } else if (built == 0) {
        out = QByteArray(reinterpret_cast<const char *>(samples), length);
    } else if (qint64(length) * cvt.len_mult <= std::numeric_limits<int>::max()) {
        QByteArray buffer(qsizetype(length) * cvt.len_mult, Qt::Uninitialized);
        std::memcpy(buffer.data(), samples, length);
        cvt.buf = reinterpret_cast<Uint8 *>(buffer.data());
        cvt.len = int(length);
        if (sdl->ConvertAudio(&cvt) == 0) {
            buffer.truncate(cvt.len_cvt);
            out = std::move(buffer);
        }
    }
    sdl->FreeWAV(samples);
    if (out)
        out->truncate(out->size() - out->size() % kBytesPerFrame);
    return out;
}
