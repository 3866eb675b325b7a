// Hands each command-line argument to golos in a process of its own, so a test can run the
// player in an environment of its choosing; prints how long each call took (ms) and what it
// returned ("played", "missing", "no-output"), a line per call. An argument "+N" blocks for N ms
// instead.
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
        const SoundOutcome outcome = player.golos(QString::fromLocal8Bit(argv[i]));
        const char *said = outcome == SoundOutcome::Played    ? "played"
                           : outcome == SoundOutcome::Missing ? "missing"
                                                              : "no-output";
        std::printf("%lld %s\n", static_cast<long long>(timer.elapsed()), said);
        std::fflush(stdout);
    }
    return 0;
}
