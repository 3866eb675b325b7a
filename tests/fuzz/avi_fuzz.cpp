// Feeds arbitrary bytes to the AVI reader and decodes every frame of whatever it accepts, large
// pictures included.
#include "platform/ioerror.h"
#include "splash/avi/aviclip.h"
#include "splash/avi/framedecoder.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    try {
        const AviClip clip = AviClip::fromBytes(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
        FrameDecoder decoder(clip);
        for (int n = 0; n < clip.frameCount(); ++n)
            decoder.seek(n);
        decoder.seek(0);
    } catch (const AppError &) {
    }
    return 0;
}
