// Levelling a whole lesson: 35 spoken questions (the speech synthesizer's, each made as loud or
// quiet as a teacher's recordings come, some after a long silence) read, levelled and handed
// back as new files ("Выровнять громкость" without the writing), then the same written; and the
// checker on that lesson, with the loudness measured and with the meter left out (the checker as
// it was before it measured), before and after the levelling. Milliseconds, median of five.
// With --spread BASE: the loudness of every lesson of a base folder (min / median / max LUFS)
// as it is and as levelling would make it; nothing is written there. With --make BASE: the
// lesson of 35 questions written as a base folder there, to time the checker of another build.
#include "lessonbase/lesson.h"
#include "platform/textfile.h"
#include "sound/wavdecoder.h"
#include "teacher/editor/lessonlevel.h"
#include "teacher/editor/loudness/ebur128lib.h"
#include "teacher/editor/loudness/loudness.h"
#include "teacher/editor/sound.h"
#include "teacher/editor/tasks.h"
#include "teacher/lessons/checker.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QCoreApplication>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {

const QStringList questions{
    QStringLiteral("Кто говорит мяу?"),
    QStringLiteral("Какое животное живёт в лесу и любит мёд?"),
    QStringLiteral("Что растёт на яблоне?"),
    QStringLiteral("Какой овощ любит зайчик?"),
    QStringLiteral("Кто кричит кукареку рано утром во дворе?"),
    QStringLiteral("Какого цвета небо?"),
    QStringLiteral("Сколько ног у паука?"),
};

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double timed(const std::function<void()> &work, int runs = 5)
{
    QList<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        ms.append(t.nsecsElapsed() / 1e6);
    }
    return median(ms);
}

void write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// Question n: one of the sentences, at a loudness from -40 to -6 LUFS, every fifth after 1.5 s
// of silence.
edit::MonoSound question(int n)
{
    edit::MonoSound voice = edit::speak(questions.at(n % questions.size()));
    const double lufs = -40.0 + (n * 13 % 35);
    const double gain = std::pow(10.0, (lufs - edit::measureLoudness(voice).integrated) / 20);
    for (qint16 &s : voice.samples)
        s = qint16(std::clamp(std::lround(s * gain), -32767L, 32767L));
    if (n % 5 == 0)
        voice.samples = QVector<qint16>(voice.rate * 3 / 2, 0) + voice.samples;
    return voice;
}

void makeLesson(const QString &base, const QString &name)
{
    const QString dir = QDir(base).filePath(name);
    QDir().mkpath(dir);
    QImage picture(400, 300, QImage::Format_RGB888);
    picture.fill(QColor(240, 200, 120));
    for (int n = 1; n <= lesson::maxTasks; ++n) {
        const QString stem = QDir(dir).filePath(QString::number(n));
        write(stem + QStringLiteral(".txt"), textfile::encodeLine(QStringLiteral("слово%1").arg(n)));
        write(stem + QStringLiteral(".wav"), edit::toWav(question(n)));
        if (!picture.save(stem + QStringLiteral(".bmp"), "BMP"))
            qFatal("cannot write the picture");
    }
    write(QDir(base).filePath(QStringLiteral("menu.txt")), textfile::encodeLine(name));
}

int warnings(const check::LessonInfo &info)
{
    return int(std::count_if(info.findings.begin(), info.findings.end(),
                             [](const check::Finding &f) { return f.severity == check::Severity::Warning; }));
}

int benchLevelling()
{
    QTemporaryDir base;
    const QString name = QStringLiteral("Урок");
    makeLesson(base.path(), name);
    const QString dir = QDir(base.path()).filePath(name);

    const auto check = [&] { check::checkLesson(base.path(), name); };
    const auto checkWithoutMeter = [&] {
        setEbur128LibraryFile(QStringLiteral("/nonexistent/libebur128.so.1"));
        check::checkLesson(base.path(), name);
        setEbur128LibraryFile(QString());
    };
    std::printf("check_plain_before_ms %.1f\n", timed(checkWithoutMeter));
    std::printf("check_before_ms %.1f\n", timed(check));
    std::printf("check_before_warnings %d\n", warnings(check::checkLesson(base.path(), name)));
    std::printf("level_lesson_ms %.1f\n", timed([&] { edit::levelLesson(dir); }));
    edit::LessonTasks tasks(dir);
    edit::LessonLevelling done;
    std::printf("level_and_write_ms %.1f\n", timed([&] { done = edit::levelLessonSounds(tasks); }, 1));
    std::printf("levelled_sounds %lld\n", qlonglong(done.sounds.size()));
    std::printf("check_plain_after_ms %.1f\n", timed(checkWithoutMeter));
    std::printf("check_after_ms %.1f\n", timed(check));
    std::printf("check_after_warnings %d\n", warnings(check::checkLesson(base.path(), name)));
    std::printf("level_again_ms %.1f\n", timed([&] { edit::levelLesson(dir); }));
    return 0;
}

QString spread(QList<double> lufs)
{
    if (lufs.isEmpty())
        return QStringLiteral("-");
    std::sort(lufs.begin(), lufs.end());
    const qsizetype n = lufs.size();
    const double mid = n % 2 ? lufs.at(n / 2) : (lufs.at(n / 2 - 1) + lufs.at(n / 2)) / 2;
    return QStringLiteral("%1 / %2 / %3").arg(lufs.first(), 0, 'f', 1).arg(mid, 0, 'f', 1).arg(lufs.last(), 0, 'f', 1);
}

double loudnessOf(const QString &wavPath)
{
    const std::optional<wav::Sound> sound = wav::decode(wavPath);
    return sound ? edit::measureLoudness(edit::monoSound(*sound)).integrated : -HUGE_VAL;
}

int reportSpread(const QString &base)
{
    QTemporaryDir scratch;
    for (const QString &line : lesson::readMenu(base)) {
        const QString dir = lesson::lessonFolder(base, line);
        const edit::LessonTasks tasks(dir);
        QList<double> before, after;
        const edit::LessonLevelling levelled = edit::levelLesson(dir);
        for (int n = 1; n <= tasks.count(); ++n) {
            const QString file = tasks.soundFile(n);
            if (file.isEmpty())
                continue;
            before.append(loudnessOf(file));
            if (levelled.sounds.contains(n)) {
                const QString out = scratch.filePath(QStringLiteral("%1.wav").arg(n));
                write(out, levelled.sounds.value(n));
                after.append(loudnessOf(out));
            } else {
                after.append(before.last());
            }
        }
        std::printf("%s\t%d questions\tas it is %s LUFS\tlevelled %s LUFS\n", qPrintable(line), int(before.size()),
                    qPrintable(spread(before)), qPrintable(spread(after)));
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args.at(1) == QLatin1String("--spread"))
        return reportSpread(args.at(2));
    if (args.size() == 3 && args.at(1) == QLatin1String("--make")) {
        makeLesson(args.at(2), QStringLiteral("Урок"));
        return 0;
    }
    return benchLevelling();
}
