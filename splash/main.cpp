// The splash program: the full-screen intro that greets the pupil and starts the quiz.
#include "splash/Unit1.h"

#include "platform/errorbox.h"
#include "sound/sdlsoundoutput.h"

int main(int argc, char *argv[])
{
    VelgoApplication app(argc, argv);
    VelgoApplication::setTitle(QStringLiteral("Заставка"));

    SystemSleeper sleeper;
    SystemClock clock;
    ClockSeededRandom random;
    SdlSoundOutput sound;
    TForm1 form(Seams{sleeper, clock, random, sound});
    form.show();
    return app.exec();
}
