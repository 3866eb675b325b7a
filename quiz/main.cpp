// The quiz program: the main window with the real clock, sleep, chance and sound.
#include "assets/icons/appicon.h"
#include "platform/widgets/velgoapplication.h"
#include "quiz/Unit1.h"
#include "sound/realseams.h"

int main(int argc, char *argv[])
{
    VelgoApplication::keepLargeBlocksApart();
    VelgoApplication app(argc, argv);
    VelgoApplication::setTitle(QStringLiteral("Velgo"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VELGO_VERSION)); // goes into each answers record
    setDesktopIdentity(QStringLiteral("velgo"), QStringLiteral("org.velgo.Velgo"));

    RealSeams real;
    TForm1 form(real.seams());
    form.showMaximized();
    return app.exec();
}
