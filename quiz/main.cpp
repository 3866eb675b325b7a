// The quiz program: the main window with the real clock, sleep, chance and sound.
#include "platform/velgoapplication.h"
#include "quiz/Unit1.h"
#include "sound/realseams.h"

int main(int argc, char *argv[])
{
    VelgoApplication app(argc, argv);
    VelgoApplication::setTitle(QStringLiteral("Velgo"));

    RealSeams real;
    TForm1 form(real.seams());
    form.showMaximized();
    return app.exec();
}
