#include "platform/trash.h"

#include "platform/descriptors.h"
#include "platform/files.h"
#include "platform/notfollowing.h"
#include "platform/safefile.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

namespace {

bool deviceOf(const QString &path, dev_t &device)
{
    struct stat st;
    if (::stat(nativePath(path).constData(), &st) != 0)
        return false;
    device = st.st_dev;
    return true;
}

// `path` as a folder of this account's own that is no link, made (owner only) when missing.
bool ownFolder(const QString &path)
{
    if (::mkdir(nativePath(path).constData(), 0700) != 0 && errno != EEXIST)
        return false;
    if (isOwnRealFolder(path))
        return true;
    errno = EACCES;
    return false;
}

// The folder at the top of the file system `folder` is on (its mount point).
QString topOfVolume(const QString &folder)
{
    QString top = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    dev_t device;
    if (!deviceOf(top, device))
        return {};
    while (top != QLatin1String("/")) {
        const QString up = QFileInfo(top).path();
        dev_t above;
        if (!deviceOf(up, above) || above != device)
            break;
        top = up;
    }
    return top;
}

// The volume's trash for this account: ".Trash/$uid" under a shared ".Trash" that is a real,
// sticky folder, else ".Trash-$uid"; empty when neither will do.
QString volumeTrash(const QString &top)
{
    const QString uid = QString::number(::geteuid());
    const QString shared = QDir(top).filePath(QStringLiteral(".Trash"));
    struct stat st;
    if (::lstat(nativePath(shared).constData(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX)) {
        const QString mine = QDir(shared).filePath(uid);
        if (ownFolder(mine))
            return mine;
    }
    const QString mine = QDir(top).filePath(QStringLiteral(".Trash-") + uid);
    return ownFolder(mine) ? mine : QString();
}

QString infoText(const QString &originalPath)
{
    return QStringLiteral("[Trash Info]\nPath=%1\nDeletionDate=%2\n")
        .arg(QString::fromLatin1(nativePath(originalPath).toPercentEncoding("/")),
             QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddThh:mm:ss")));
}

void syncFolderOf(const QString &path)
{
    UnixFd dir(::open(nativePath(QFileInfo(path).path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.valid())
        fd::syncFolder(dir.get());
}

// Into the trash folder `trash`: the ".trashinfo" made exclusively first (it reserves the name),
// then the entry renamed without replacing anything. False with `err` set when this trash will
// not take it; nothing is left behind then.
bool moveInto(const QString &trash, const QString &path, const QString &infoPath, Trashed &done, int &err)
{
    const QString filesFolder = QDir(trash).filePath(QStringLiteral("files"));
    const QString infoFolder = QDir(trash).filePath(QStringLiteral("info"));
    if (!ownFolder(trash) || !ownFolder(filesFolder) || !ownFolder(infoFolder)) {
        err = errno;
        return false;
    }
    const QString name = QFileInfo(path).fileName();
    for (int n = 1; n < 1000; ++n) {
        const QString candidate = n == 1 ? name : QStringLiteral("%1.%2").arg(name).arg(n);
        const QString info = QDir(infoFolder).filePath(candidate + QStringLiteral(".trashinfo"));
        const QString place = QDir(filesFolder).filePath(candidate);
        try {
            writeNewFile(info, infoText(infoPath).toUtf8());
            try {
                renameNoReplace(path, place);
            } catch (const FileError &) {
                ::unlink(nativePath(info).constData());
                throw;
            }
        } catch (const FileError &e) {
            // A name taken, the info file's or the entry's: the next number.
            if (e.error() == EEXIST)
                continue;
            err = e.error();
            return false;
        }
        syncFolderOf(place);
        syncFolderOf(path);
        done = {place, info};
        return true;
    }
    err = EEXIST;
    return false;
}

} // namespace

QString homeTrash()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath(QStringLiteral("Trash"));
}

Trashed trashEntry(const QString &path, const QString &home, const QString &fallbackFolder)
{
    const QString original = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    struct stat entry;
    if (::lstat(nativePath(original).constData(), &entry) != 0)
        throw FileError(errno, path);
    Trashed done;
    int err = 0;

    // The home trash is not made on a file system it would not serve.
    const QString dataHome = QFileInfo(home).path();
    QDir().mkpath(dataHome);
    dev_t homeDevice;
    if (deviceOf(dataHome, homeDevice) && homeDevice == entry.st_dev && moveInto(home, original, original, done, err))
        return done;

    const QString top = topOfVolume(QFileInfo(original).path());
    const QString volume = top.isEmpty() ? QString() : volumeTrash(top);
    if (!volume.isEmpty()) {
        // A volume's trash names its entries from the top of the volume.
        const QString relative = QDir(top).relativeFilePath(original);
        if (moveInto(volume, original, relative, done, err))
            return done;
    }

    // No trash takes it: a folder of the program's own, one new folder per entry so that no name
    // is ever shared.
    if (!QDir().mkpath(fallbackFolder))
        throw FileError(errno ? errno : EACCES, fallbackFolder);
    const QString holder = makeFreshFolder(
        fallbackFolder, QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss-")));
    const QString place = QDir(holder).filePath(QFileInfo(original).fileName());
    try {
        renameNoReplace(original, place);
    } catch (const FileError &e) {
        if (e.error() != EXDEV) {
            ::rmdir(nativePath(holder).constData());
            throw;
        }
        try {
            duplicateTree(original, place);
        } catch (...) {
            ::rmdir(nativePath(holder).constData());
            throw;
        }
        // Everything is in the new place now; what cannot be removed from the old one stays there.
        removeTree(original);
    }
    syncFolderOf(place);
    return {place, {}};
}

} // namespace files
