// A lesson made from a list at once, as "Занятие из списка…" makes it once the teacher
// pressed "Создать занятие": a 35-line CSV list (answer; the question to speak; a photo of 1600 x
// 1200, no sound files) read and judged, every question spoken by the speech synthesizer,
// levelled, every photo scaled and written as the quiz's BMP, the lesson put in place with its
// line of menu.txt. Milliseconds, median of five, each into a fresh base folder; and how many of
// the tasks were spoken.
#include "lessonbase/lesson.h"
#include "platform/textfile.h"
#include "teacher/editor/import/wordlist.h"
#include "teacher/editor/lessonbuild.h"
#include "teacher/editor/speechvoice.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

const QStringList words{QStringLiteral("кошка"), QStringLiteral("собака"), QStringLiteral("корова"), QStringLiteral("лошадь"),
                        QStringLiteral("утка"),  QStringLiteral("медведь"), QStringLiteral("заяц"),  QStringLiteral("лиса")};
const QStringList asked{QStringLiteral("Кто говорит мяу?"), QStringLiteral("Кто лает на чужих?"), QStringLiteral("Кто даёт молоко?"),
                        QStringLiteral("На ком скачут?"), QStringLiteral("Кто плавает в пруду и крякает?"),
                        QStringLiteral("Кто спит всю зиму?"), QStringLiteral("У кого длинные уши?"), QStringLiteral("Кто хитрее всех в сказках?")};

// A photo-like picture: a gradient with noise over it, so the JPEG is of a photo's size and cost.
void writePhoto(const QString &path, int n)
{
    QImage image(1600, 1200, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 1600, 1200);
    sky.setColorAt(0, QColor(40 + n * 5, 120, 200));
    sky.setColorAt(1, QColor(240, 220 - n * 3, 150));
    painter.fillRect(image.rect(), sky);
    painter.end();
    QRandomGenerator random{quint32(n)};
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int d = int(random.bounded(40)) - 20;
            const QRgb p = line[x];
            line[x] = qRgb(std::clamp(qRed(p) + d, 0, 255), std::clamp(qGreen(p) + d, 0, 255), std::clamp(qBlue(p) + d, 0, 255));
        }
    }
    if (!image.save(path, "JPEG", 85))
        qFatal("cannot write %s", qPrintable(path));
}

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    const QString listFolder = dir.filePath(QStringLiteral("список"));
    QDir().mkpath(listFolder);
    QByteArray list = QStringLiteral("ответ;вопрос;картинка\r\n").toUtf8();
    for (int n = 1; n <= lesson::maxTasks; ++n) {
        const QString picture = QStringLiteral("фото%1.jpg").arg(n);
        writePhoto(QDir(listFolder).filePath(picture), n);
        list += QStringLiteral("%1 %2;%3;%4\r\n").arg(words.at(n % words.size())).arg(n).arg(asked.at(n % asked.size()), picture).toUtf8();
    }
    const QString listFile = QDir(listFolder).filePath(QStringLiteral("животные.csv"));
    QFile out(listFile);
    if (!out.open(QIODevice::WriteOnly) || out.write(list) != list.size())
        qFatal("cannot write the list");
    out.close();

    QList<double> ms;
    int tasks = 0;
    for (int run = 0; run < 5; ++run) {
        const QString base = dir.filePath(QStringLiteral("база%1").arg(run));
        QDir().mkpath(base);
        QFile menu(QDir(base).filePath(QStringLiteral("menu.txt")));
        if (!menu.open(QIODevice::WriteOnly) || menu.write(textfile::encodeLine(QStringLiteral("Урок"))) < 0)
            qFatal("cannot write menu.txt");
        menu.close();
        QElapsedTimer t;
        t.start();
        QList<edit::NewTask> made;
        for (const edit::TaskDraft &draft : edit::listDrafts(edit::readWordList(listFile))) {
            if (!draft.importable())
                qFatal("line %d of the list would not be a task", draft.line);
            made.append(edit::NewTask::from(draft));
        }
        edit::LessonBuild build(base, made, edit::SpeechVoice());
        build.commit(QStringLiteral("Животные"));
        ms.append(t.nsecsElapsed() / 1e6);
        tasks = lesson::countTasks(QDir(base).filePath(QStringLiteral("Животные")));
    }
    std::printf("list_lesson_ms %.1f\nlist_lesson_tasks %d\n", median(ms), tasks);
    return tasks == lesson::maxTasks ? 0 : 1;
}
