// One step of the lesson editor's own logic in a program of its own, for the end-to-end test of
// editing while a quiz plays: removes a task as the editor page's "Удалить задание" does. Prints
// "done", or the message the teacher would see and exits with 1.
#include "teacher/editor/tasks.h"

#include "platform/ioerror.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 3 || args.at(0) != QLatin1String("remove-task")) {
        std::printf("usage: remove-task LESSON_FOLDER TASK\n");
        return 2;
    }
    try {
        edit::LessonTasks(args.at(1)).removeTask(args.at(2).toInt());
    } catch (const AppError &error) {
        std::printf("%s\n", error.message().toUtf8().constData());
        return 1;
    }
    std::printf("done\n");
    return 0;
}
