// What the results-file tests share: reading and writing whole files, the program's own append
// with its error message, and the helper program that holds the lock or appends as a pupil.
#pragma once

#include "lessonbase/resultline.h"
#include "platform/ioerror.h"

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

inline QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The error message an append gives, empty when it succeeds.
inline QString append(const QString &path, const QString &line)
{
    try {
        results::appendResultLine(path, line);
        return {};
    } catch (const InOutError &error) {
        return error.message();
    }
}

inline QString runAppender(const QStringList &args)
{
    QProcess process;
    process.start(QStringLiteral(APPENDER), args);
    if (!process.waitForFinished(120000))
        return QStringLiteral("appender did not finish");
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}
