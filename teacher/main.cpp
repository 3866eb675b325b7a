// The teacher's program: the window on a base folder (the first argument, else the one opened
// last time), or with "--check BASE" the lesson checker alone, printing its findings.
#include "platform/widgets/qttexts.h"
#include "platform/widgets/velgoapplication.h"
#include "sound/voiceplayer.h"
#include "teacher/lessons/checkcommand.h"
#include "teacher/mainwindow.h"
#include "teacher/menustyle.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QSessionManager>
#include <QTranslator>
#include <QTextStream>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication::setOrganizationName(QStringLiteral("Velgo"));
    QCoreApplication::setApplicationName(QStringLiteral("velgo-teacher"));

    if (argc >= 2 && qstrcmp(argv[1], "--check") == 0) {
        QCoreApplication app(argc, argv);
        QTextStream out(stdout), err(stderr);
        const QStringList args = app.arguments();
        if (args.size() != 3) {
            err << "usage: velgo-teacher --check BASE_FOLDER" << Qt::endl;
            return 2;
        }
        return check::runCheckCommand(QDir(args.at(2)).absolutePath(), out, err);
    }

    VelgoApplication app(argc, argv);
    QApplication::setStyle(new MenuBarStyle);
    // The menu entry a taskbar matches the window against.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.velgo.Teacher"));
    VelgoApplication::setTitle(QStringLiteral("Velgo: учитель"));
    // The desktop's own dialogs (open folder, save file) speak the window's language.
    if (QTranslator *qtTexts = russianQtTexts())
        app.installTranslator(qtTexts);
    VoicePlayer sound;
    TeacherWindow window(sound, [&sound] { return sound.deviceFailed(); });
    const QStringList args = app.arguments();
    const QString base = args.size() >= 2 ? args.at(1) : TeacherWindow::rememberedBase();
    if (!base.isEmpty())
        window.openBase(base);
    // A log-out keeps the text the teacher is typing, as closing the window does.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &window, &TeacherWindow::commitData);
    window.showAsRemembered();
    return app.exec();
}
