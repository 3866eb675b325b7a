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

// Appends to a file that is already there, as a writer adding to a followed file does.
inline void appendBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::Append) || f.write(bytes) != bytes.size())
        qFatal("cannot append to %s", qPrintable(path));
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

// Files that claim or hold far more than a lesson ever needs. `grow` makes a file that large
// without writing its bytes (a sparse file: it takes no room on the disk).
inline void grow(const QString &path, qint64 size)
{
    QFile f(path);
    if (!f.resize(size))
        qFatal("cannot grow %s", qPrintable(path));
}

// A BMP header (24 bits) for a picture of that size, and a few bytes of it.
inline QByteArray bitmapClaiming(int width, int height)
{
    QByteArray b("BM");
    const quint32 row = quint32((qint64(width) * 24 + 31) / 32 * 4);
    auto put32 = [&b](quint32 v) { for (int i = 0; i < 4; ++i) b.append(char(v >> (8 * i))); };
    auto put16 = [&b](quint16 v) { b.append(char(v)); b.append(char(v >> 8)); };
    put32(quint32(54 + quint64(row) * quint64(height)));
    put32(0);
    put32(54);
    put32(40);
    put32(quint32(width));
    put32(quint32(height));
    put16(1);
    put16(24);
    put32(0);
    put32(quint32(quint64(row) * quint64(height)));
    put32(2835);
    put32(2835);
    put32(0);
    put32(0);
    return b + QByteArray(4096, '\x80');
}

// The small sound, its header claiming 4 GB of sound data.
inline QByteArray wavClaimingFourGigabytes()
{
    QByteArray wav = smallWav();
    const qsizetype data = wav.indexOf("data");
    for (int i = 0; i < 4; ++i)
        wav[data + 4 + i] = char(0xF0 | (i > 0 ? 0x0F : 0));
    return wav;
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
