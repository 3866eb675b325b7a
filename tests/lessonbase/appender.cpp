// A second program using the results file, for the tests: it holds the write lock until its input
// closes (or for a given number of milliseconds), or appends one line, or numbered lines, or one
// answers record, optionally as an ordinary user (nobody, or any user id with umask 022), under a
// file size limit, or once a barrier opens (a shared flock on a file the test holds exclusively,
// so that programs started one after another write at the same moment). Prints the error message
// and exits with 1 on a failure.
#include "lessonbase/answerrecord.h"
#include "lessonbase/resultline.h"
#include "platform/ioerror.h"
#include "platform/sharedfile.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/stat.h>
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
        if (args.value(0) == QLatin1String("--as")) {
            const uid_t id = args.value(1).toUInt();
            args = args.mid(2);
            if (::setgroups(0, nullptr) != 0 || ::setgid(id) != 0 || ::setuid(id) != 0)
                return fail(QStringLiteral("cannot become user %1").arg(id));
            ::umask(022);
        }
        if (args.value(0) == QLatin1String("--barrier")) {
            const int fd = ::open(QFile::encodeName(args.value(1)).constData(), O_RDONLY | O_CLOEXEC);
            args = args.mid(2);
            if (fd < 0 || ::flock(fd, LOCK_SH) != 0)
                return fail(QStringLiteral("cannot wait at the barrier"));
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
        if (mode == QLatin1String("record") && args.size() == 3) {
            answers::Record record;
            record.name = args.value(2);
            answers::appendRecord(path, record);
            return 0;
        }
        return fail(QStringLiteral("usage: [--as-nobody | --as UID] [--barrier FILE] [--file-size-limit N] "
                                   "hold PATH [MS] | append PATH LINE [COUNT] | record PATH NAME"));
    } catch (const AppError &error) {
        return fail(error.message());
    }
}
