// Base folders for the teacher's program's tests: a clean one (a lesson of ten tasks, each with
// its text, a playable sound and a small picture, and the three feedback sounds), which a test
// then breaks in one place.
#pragma once

#include "platform/textfile.h"
#include "tones.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

namespace fixture {

inline void writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

inline QByteArray linesBytes(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += textfile::encodeLine(line);
    return bytes;
}

inline void writeLines(const QString &path, const QStringList &lines)
{
    writeBytes(path, linesBytes(lines));
}

inline QByteArray smallWav()
{
    static const QByteArray wav = tones::toneWav(440, 60);
    return wav;
}

inline void writePicture(const QString &path, QSize size = QSize(40, 30))
{
    QImage image(size, QImage::Format_RGB888);
    image.fill(QColor(200, 120, 40));
    QDir().mkpath(QFileInfo(path).path());
    if (!image.save(path, "BMP"))
        qFatal("cannot write %s", qPrintable(path));
}

// Task n of a lesson folder: "вопрос", then the answer "словоN"; its sound and picture.
inline void writeTask(const QString &lessonDir, int n, const QString &answer = {})
{
    const QString stem = QDir(lessonDir).filePath(QString::number(n));
    writeLines(stem + QStringLiteral(".txt"), {QStringLiteral("вопрос"), answer.isEmpty() ? QStringLiteral("слово%1").arg(n) : answer});
    writeBytes(stem + QStringLiteral(".wav"), smallWav());
    writePicture(stem + QStringLiteral(".bmp"));
}

inline void writeLesson(const QString &base, const QString &name, int count)
{
    for (int n = 1; n <= count; ++n)
        writeTask(QDir(base).filePath(name), n);
}

// menu.txt naming one lesson "Урок" of ten tasks, and W.wav, da.wav, net.wav.
inline void writeCleanBase(const QString &base)
{
    writeLines(QDir(base).filePath(QStringLiteral("menu.txt")), {QStringLiteral("Урок")});
    writeLesson(base, QStringLiteral("Урок"), 10);
    for (const char *name : {"W.wav", "da.wav", "net.wav"})
        writeBytes(QDir(base).filePath(QLatin1String(name)), smallWav());
}

} // namespace fixture
