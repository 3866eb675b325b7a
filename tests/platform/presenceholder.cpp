// Another program in the presence-lock tests: it announces itself in a range of a lock file, or
// claims the range, says "held" (or "free"/"taken N" for a claim that was refused), and keeps
// that until its input closes or it is killed.
#include "platform/presencelock.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 3) {
        std::printf("usage: announce|claim LOCKFILE START\n");
        return 2;
    }
    const presence::Range range{args.at(2).toLongLong()};
    presence::Announcement announcement;
    presence::Claim claim;
    if (args.at(0) == QLatin1String("announce")) {
        announcement = presence::announce(args.at(1), range, 5000);
        std::printf("%s\n", announcement.held() ? "held" : "not held");
    } else {
        claim = presence::claim(args.at(1), range);
        if (claim.held())
            std::printf("held\n");
        else
            std::printf("taken %d%s\n", claim.others().present, claim.others().claimed ? " claimed" : "");
    }
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    return 0;
}
