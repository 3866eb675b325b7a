// The splash program: the full-screen intro that greets the pupil and starts the quiz.
#include "assets/icons/appicon.h"
#include "platform/widgets/velgoapplication.h"
#include "sound/realseams.h"
#include "splash/Unit1.h"

int main(int argc, char *argv[])
{
    VelgoApplication app(argc, argv);
    VelgoApplication::setTitle(QStringLiteral("Заставка"));
    setDesktopIdentity(QStringLiteral("velgo"), QStringLiteral("org.velgo.Velgo"));

    RealSeams real;
    // The clip goes on during the pause before the quiz starts; clicks wait until it is over.
    AnimatingSleeper sleeper;
    TForm1 form(Seams{sleeper, real.clock, real.random, real.sound});
    form.show();
    return app.exec();
}
