// Hands each command-line argument to golos in a process of its own, so a test can run the
// player in an environment without an audio server; prints how long each call took (ms).
#include "sound/sdlsoundoutput.h"

#include <QElapsedTimer>
#include <QString>

#include <cstdio>

int main(int argc, char **argv)
{
    SdlSoundOutput player;
    for (int i = 1; i < argc; ++i) {
        QElapsedTimer timer;
        timer.start();
        player.golos(QString::fromLocal8Bit(argv[i]));
        std::printf("%lld\n", static_cast<long long>(timer.elapsed()));
    }
    return 0;
}
