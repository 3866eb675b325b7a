// The time of one renumbering of a lesson (the last task moved to the front), on a copy of the
// lesson folder given: the median of a number of runs, each on a fresh copy, in milliseconds.
// Usage: reorder_cost LESSON_FOLDER [RUNS]
#include "teacher/editor/tasks.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        QTextStream(stderr) << "usage: reorder_cost LESSON_FOLDER [RUNS]\n";
        return 2;
    }
    const QString source = args.at(1);
    const int runs = args.size() > 2 ? args.at(2).toInt() : 20;
    QList<double> times;
    for (int run = 0; run < runs; ++run) {
        QTemporaryDir tmp;
        const QString dir = tmp.filePath(QStringLiteral("lesson"));
        QDir().mkpath(dir);
        QDirIterator it(source, QDir::Files);
        while (it.hasNext()) {
            const QString from = it.next();
            QFile::copy(from, QDir(dir).filePath(it.fileName()));
        }
        edit::LessonTasks tasks(dir);
        const int n = tasks.count();
        QElapsedTimer timer;
        timer.start();
        tasks.moveTask(n, 1);
        times.append(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    QTextStream(stdout) << "reorder of " << source << ": median " << times.at(times.size() / 2) << " ms, min "
                        << times.first() << " ms, max " << times.last() << " ms over " << runs << " runs\n";
    return 0;
}
