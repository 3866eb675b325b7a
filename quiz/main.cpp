// The quiz program: the main window with the real clock, sleep, chance and sound.
#include "platform/errorbox.h"
#include "quiz/Unit1.h"
#include "sound/sdlsoundoutput.h"

int main(int argc, char *argv[])
{
    VelgoApplication app(argc, argv);
    VelgoApplication::setTitle(QStringLiteral("Velgo"));

    SystemSleeper sleeper;
    SystemClock clock;
    ClockSeededRandom random;
    SdlSoundOutput sound;
    TForm1 form(Seams{sleeper, clock, random, sound});
    form.showMaximized();
    return app.exec();
}
