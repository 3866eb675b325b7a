#include "platform/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/ioerror.h"

#include <cerrno>
#include <unistd.h>

namespace files {

namespace {

enum class Kind { File, Folder };

bool isKind(const QFileInfo &info, Kind kind)
{
    return kind == Kind::File ? info.isFile() : info.isDir();
}

// Resolves `path` part by part; at each part the exact name wins, otherwise the first entry
// of the folder whose name matches without regard to case.
QString resolve(const QString &path, Kind kind)
{
    if (path.isEmpty())
        return {};
    const QString clean = fromLessonPath(path);
    if (isKind(QFileInfo(clean), kind))
        return clean;

    const bool absolute = QDir::isAbsolutePath(clean);
    const QStringList parts = clean.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString current = absolute ? QDir::rootPath() : QStringLiteral(".");
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString &part = parts.at(i);
        const bool last = i == parts.size() - 1;
        const Kind want = last ? kind : Kind::Folder;
        const QString exact = joinPath(current, part);
        if (part == QLatin1String(".") || part == QLatin1String("..") || isKind(QFileInfo(exact), want)) {
            current = exact;
            continue;
        }
        const QDir dir(current);
        const QDir::Filters filter = (want == Kind::File ? QDir::Files : QDir::Dirs) | QDir::Hidden | QDir::System
                                     | QDir::NoDotAndDotDot;
        QString match;
        const QStringList entries = dir.entryList(filter, QDir::Name);
        for (const QString &entry : entries) {
            if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                match = entry;
                break;
            }
        }
        if (match.isEmpty())
            return {};
        current = joinPath(current, match);
    }
    if (!isKind(QFileInfo(current), kind))
        return {};
    if (!absolute && current.startsWith(QLatin1String("./")))
        current = current.mid(2);
    return current;
}

} // namespace

QString findFile(const QString &path)
{
    return resolve(path, Kind::File);
}

bool fileExists(const QString &path)
{
    return !findFile(path).isEmpty();
}

QString findFolder(const QString &path)
{
    return resolve(path, Kind::Folder);
}

QString joinPath(const QString &base, const QString &name)
{
    const QString tail = fromLessonPath(name);
    if (base.isEmpty())
        return tail;
    if (base.endsWith(QLatin1Char('/')))
        return base + tail;
    return base + QLatin1Char('/') + tail;
}

QString fromLessonPath(const QString &path)
{
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}

void changeCurrentFolder(const QString &path)
{
    if (::chdir(QFile::encodeName(fromLessonPath(path)).constData()) != 0)
        throw InOutError::fromErrno(errno);
}

} // namespace files
