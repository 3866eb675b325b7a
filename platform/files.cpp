#include "platform/files.h"

#include "platform/codepage.h"
#include "platform/ioerror.h"
#include "platform/utf8.h"

#include <QCollator>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

namespace {

enum class Kind { File, Folder };

constexpr char16_t escapeBase = 0xDC00;

bool isEscape(QChar c)
{
    return c.unicode() >= escapeBase + 0x80 && c.unicode() <= escapeBase + 0xFF;
}

bool isKind(const QByteArray &path, Kind kind)
{
    struct stat st;
    if (::stat(path.constData(), &st) != 0)
        return false;
    return kind == Kind::File ? S_ISREG(st.st_mode) : S_ISDIR(st.st_mode);
}

QByteArray join(const QByteArray &base, const QByteArray &name)
{
    return base.endsWith('/') ? base + name : base + '/' + name;
}

// The raw names in a folder, in byte order so the same folder always gives the same choice.
QList<QByteArray> entries(const QByteArray &folder)
{
    QList<QByteArray> names;
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return names;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.append(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

// How many of a decoded name's characters are Cyrillic letters: tells which code page a
// name that is not UTF-8 was written in.
int cyrillicLetters(const QString &text)
{
    return int(std::count_if(text.begin(), text.end(), [](QChar c) {
        return c.unicode() >= 0x400 && c.unicode() <= 0x4FF && c.isLetter();
    }));
}

// The readings of one name on disk: UTF-8 when it is UTF-8, else Windows-1251 and DOS 866.
QStringList readings(const QByteArray &name)
{
    if (utf8::isValid(name))
        return {utf8::decode(name)};
    return {codepage::fromWindows1251(name), codepage::fromDos866(name)};
}

// The one reading of a name on disk that a person is shown: of the two code pages, the one
// that gives more Cyrillic letters.
QString readable(const QByteArray &name)
{
    if (utf8::isValid(name))
        return utf8::decode(name);
    const QString a = codepage::fromWindows1251(name);
    const QString b = codepage::fromDos866(name);
    return cyrillicLetters(b) > cyrillicLetters(a) ? b : a;
}

// Resolves `path` part by part; at each part the exact bytes win, otherwise the first entry of
// the folder (in byte order) one of whose readings matches without regard to case.
QString resolve(const QString &path, Kind kind)
{
    // Each character is at least one byte on disk: a path this long names nothing, and is not
    // even looked at (a lesson's line may be megabytes long).
    if (path.isEmpty() || path.size() >= PATH_MAX)
        return {};
    const QString clean = fromLessonPath(path);
    const QByteArray cleanBytes = nativePath(clean);
    if (cleanBytes.size() >= PATH_MAX || cleanBytes.contains('\0'))
        return {};
    if (isKind(cleanBytes, kind))
        return clean;

    const bool absolute = clean.startsWith(QLatin1Char('/'));
    const QStringList parts = clean.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QByteArray current = absolute ? QByteArray("/") : QByteArray(".");
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString &part = parts.at(i);
        const QByteArray partBytes = nativePath(part);
        if (partBytes.size() > NAME_MAX)
            return {};
        const Kind want = i == parts.size() - 1 ? kind : Kind::Folder;
        const QByteArray exact = join(current, partBytes);
        if (part == QLatin1String(".") || part == QLatin1String("..") || isKind(exact, want)) {
            current = exact;
            continue;
        }
        QByteArray match;
        for (const QByteArray &entry : entries(current)) {
            const QStringList names = readings(entry);
            const bool same = std::any_of(names.begin(), names.end(), [&](const QString &reading) {
                return reading.compare(part, Qt::CaseInsensitive) == 0;
            });
            if (same && isKind(join(current, entry), want)) {
                match = entry;
                break;
            }
        }
        if (match.isEmpty())
            return {};
        current = join(current, match);
    }
    if (!isKind(current, kind))
        return {};
    if (!absolute && current.startsWith("./"))
        current = current.mid(2);
    return fromNativePath(current);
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
    if (!path.contains(QLatin1Char('\\')))
        return path;
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}

QByteArray nativePath(const QString &path)
{
    QByteArray out;
    out.reserve(path.size());
    qsizetype runStart = 0;
    for (qsizetype i = 0; i <= path.size(); ++i) {
        if (i < path.size() && !isEscape(path.at(i)))
            continue;
        out += QStringView(path).sliced(runStart, i - runStart).toUtf8();
        if (i < path.size())
            out += char(path.at(i).unicode() - escapeBase);
        runStart = i + 1;
    }
    return out;
}

QString fromNativePath(const QByteArray &bytes)
{
    if (utf8::isValid(bytes))
        return utf8::decode(bytes);
    QString out;
    for (qsizetype i = 0; i < bytes.size();) {
        const int length = utf8::sequenceAt(bytes, i);
        if (length == 0) {
            out += QChar(char16_t(escapeBase + uchar(bytes.at(i))));
            ++i;
        } else {
            out += utf8::decode(bytes.sliced(i, length));
            i += length;
        }
    }
    return out;
}

QString readablePath(const QString &path)
{
    if (std::none_of(path.begin(), path.end(), isEscape))
        return path;
    QStringList parts = path.split(QLatin1Char('/'));
    for (QString &part : parts)
        part = readable(nativePath(part));
    return parts.join(QLatin1Char('/'));
}

QString currentFolder()
{
    QByteArray buffer(PATH_MAX, '\0');
    if (!::getcwd(buffer.data(), size_t(buffer.size())))
        return QStringLiteral("/");
    return fromNativePath(QByteArray(buffer.constData()));
}

QStringList subFolders(const QString &path)
{
    const QByteArray folder = nativePath(path);
    QList<std::pair<QString, QString>> found; // readable name, path name
    for (const QByteArray &entry : entries(folder)) {
        if (isKind(join(folder, entry), Kind::Folder))
            found.append({readable(entry), fromNativePath(entry)});
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(found.begin(), found.end(),
                     [&](const auto &a, const auto &b) { return collator.compare(a.first, b.first) < 0; });
    QStringList names;
    for (const auto &item : found)
        names.append(item.second);
    return names;
}

void changeCurrentFolder(const QString &path)
{
    if (::chdir(nativePath(fromLessonPath(path)).constData()) != 0)
        throw InOutError::fromErrno(errno);
}

} // namespace files
