// The installed program `velgo`: finds the lesson base folder, changes into it and starts the
// intro there (or, with --teacher, the teacher's program). A folder that cannot be used is
// reported on standard error and, when there is a display, in a message box.
#include "assets/icons/appicon.h"
#include "packaging/launcher/basefolder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

void tell(const QString &message, int argc, char *argv[])
{
    std::fprintf(stderr, "velgo: %s\n", message.toLocal8Bit().constData());
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return;
    QApplication app(argc, argv);
    setDesktopIdentity(QStringLiteral("velgo"), QStringLiteral("org.velgo.Velgo"));
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Velgo"), message, QMessageBox::Ok);
    box.exec();
}

QString homeFolder()
{
    const QString home = qEnvironmentVariable("HOME");
    return home.isEmpty() ? QDir::homePath() : home;
}

} // namespace

int main(int argc, char *argv[])
{
    QString program = QStringLiteral("splash");
    if (argc == 2 && std::strcmp(argv[1], "--teacher") == 0) {
        program = QStringLiteral("velgo-teacher");
    } else if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::printf("Usage: velgo [--teacher]\n"
                    "Starts Velgo in the lesson base folder: $VELGO_BASE, else the folder named in\n"
                    "%s, else ~/Velgo (made from the sample lessons on first start).\n"
                    "--teacher starts the teacher's program there instead of the intro.\n",
                    VELGO_SETTINGS_FILE);
        return 0;
    } else if (argc > 1) {
        std::fprintf(stderr, "velgo: unknown argument \"%s\"; see velgo --help\n", argv[1]);
        return 2;
    }

    basefolder::Places places;
    places.envBase = qEnvironmentVariable("VELGO_BASE");
    places.settingsFile = QStringLiteral(VELGO_SETTINGS_FILE);
    places.home = homeFolder();
    places.sample = QStringLiteral(VELGO_SAMPLE_DIR);

    const basefolder::Choice choice = basefolder::choose(places);
    if (!choice.error.isEmpty()) {
        tell(choice.error, argc, argv);
        return 1;
    }
    const QByteArray folder = QFile::encodeName(choice.folder);
    if (::chdir(folder.constData()) != 0) {
        tell(QStringLiteral("Не удалось перейти в папку с уроками «%1»: %2.")
                 .arg(choice.folder, QString::fromLocal8Bit(std::strerror(errno))),
             argc, argv);
        return 1;
    }
    const QByteArray path = QFile::encodeName(QStringLiteral(VELGO_PROGRAM_DIR "/") + program);
    // The teacher's program comes in a package of its own, which a pupil's machine goes without.
    if (program == QLatin1String("velgo-teacher") && ::access(path.constData(), X_OK) != 0) {
        tell(QStringLiteral("Программа учителя не установлена на этом компьютере: установите пакет velgo-teacher."),
             argc, argv);
        return 1;
    }
    // The intro finds everything in its current folder; the teacher's program is told the folder,
    // or it would open the one it had last time.
    if (program == QLatin1String("velgo-teacher"))
        ::execl(path.constData(), path.constData(), folder.constData(), static_cast<char *>(nullptr));
    else
        ::execl(path.constData(), path.constData(), static_cast<char *>(nullptr));
    tell(QStringLiteral("Не удалось запустить %1: %2. Переустановите пакет velgo.")
             .arg(QFile::decodeName(path), QString::fromLocal8Bit(std::strerror(errno))),
         argc, argv);
    return 1;
}
