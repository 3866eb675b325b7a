// Hands each command-line argument to golos in a process of its own, so a test can run the
// player in an environment of its choosing; prints how long each call took (ms). An argument
// "+N" blocks for N ms instead.
#include "sound/voiceplayer.h"

#include <QElapsedTimer>
#include <QString>
#include <QThread>

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    VoicePlayer player;
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] == '+') {
            QThread::msleep(std::atoi(argv[i] + 1));
            continue;
        }
        QElapsedTimer timer;
        timer.start();
        player.golos(QString::fromLocal8Bit(argv[i]));
        std::printf("%lld\n", static_cast<long long>(timer.elapsed()));
        std::fflush(stdout);
    }
    return 0;
}
