// The splash program: the full-screen intro that greets the pupil and starts the quiz.
#include "platform/errorbox.h"
#include "sound/realseams.h"
#include "splash/Unit1.h"

int main(int argc, char *argv[])
{
    VelgoApplication app(argc, argv);
    VelgoApplication::setTitle(QStringLiteral("Заставка"));

    RealSeams real;
    TForm1 form(real.seams());
    form.show();
    return app.exec();
}
