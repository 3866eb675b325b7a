// Writes lesson folders for tests: a base folder with "menu.txt", lessons of numbered task files,
// all text in Windows-1251 with CR LF.
#pragma once

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include "platform/textfile.h"

inline void writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    f.write(bytes);
}

inline void writeLines(const QString &path, const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += textfile::encodeLine(line);
    writeBytes(path, bytes);
}

// A lesson folder `name` under `base` with tasks 1..count whose answers are prefix+N.
inline void writeLesson(const QString &base, const QString &name, int count, const QString &prefix = QStringLiteral("слово"))
{
    for (int n = 1; n <= count; ++n)
        writeLines(QDir(base).filePath(name + QLatin1Char('/') + QString::number(n) + QStringLiteral(".txt")),
                   {QStringLiteral("вопрос"), prefix + QString::number(n)});
}
