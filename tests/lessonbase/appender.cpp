// A second program using the results file, for the tests: it holds the write lock until its input
// closes (or for a given number of milliseconds), or appends one line, or numbered lines, optionally as an ordinary user or under a file
// size limit. Prints the error message and exits with 1 on a failure.
#include "platform/ioerror.h"
#include "lessonbase/resultline.h"
#include "platform/sharedfile.h"

#include <QCoreApplication>
#include <QStringList>

#include <csignal>
#include <cstdio>
#include <grp.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

int fail(const QString &message)
{
    std::printf("%s\n", message.toUtf8().constData());
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    try {
        if (args.value(0) == QLatin1String("--as-nobody")) {
            args.removeFirst();
            if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
                return fail(QStringLiteral("cannot become nobody"));
        }
        if (args.value(0) == QLatin1String("--file-size-limit")) {
            const rlim_t limit = args.value(1).toULongLong();
            args = args.mid(2);
            const struct rlimit rl = {limit, limit};
            std::signal(SIGXFSZ, SIG_IGN); // write() then fails with EFBIG instead of the process dying
            if (::setrlimit(RLIMIT_FSIZE, &rl) != 0)
                return fail(QStringLiteral("cannot limit the file size"));
        }
        const QString mode = args.value(0), path = args.value(1);
        if (mode == QLatin1String("hold")) {
            SharedFile file = SharedFile::openForWriting(path, true);
            std::printf("held\n");
            std::fflush(stdout);
            if (args.size() == 3) {
                ::usleep(useconds_t(args.value(2).toInt()) * 1000);
                return 0;
            }
            while (std::getchar() != EOF) {
            }
            return 0;
        }
        if (mode == QLatin1String("append") && args.size() == 3) {
            results::appendResultLine(path, args.value(2));
            return 0;
        }
        if (mode == QLatin1String("append") && args.size() == 4) {
            const int count = args.value(3).toInt();
            for (int i = 0; i < count; ++i)
                results::appendResultLine(path, args.value(2) + QString::number(i));
            return 0;
        }
        return fail(QStringLiteral("usage: [--as-nobody] [--file-size-limit N] hold PATH [MS] | append PATH LINE [COUNT]"));
    } catch (const AppError &error) {
        return fail(error.message());
    }
}
