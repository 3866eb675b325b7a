// The files right inside a folder that others may write into, read without ever following a
// symbolic link: the folder is opened by handle (itself no link), each name is looked at as it
// is on disk, and a file is read only when the handle it was opened by is a regular file's.
// Built on descriptors.h; its failures are FileError.
#pragma once

#include "platform/descriptors.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace files {

class RegularFiles
{
public:
    enum class Kind { File, Folder, Link, Other };
    struct Entry
    {
        QString name; // as files:: paths hold a name (bytes that are not UTF-8 kept)
        Kind kind = Kind::Other;
        qint64 size = 0;
        qint64 modified = 0; // seconds since 1970
    };

    // Opens `folder`; throws FileError naming it when it is missing, no folder, or a link.
    explicit RegularFiles(const QString &folder);

    // Every name in the folder but "." and "..", in byte order. Throws FileError when the
    // folder cannot be listed.
    QList<Entry> entries() const;

    // The bytes of the regular file `name`, at most `maxBytes` of them (fd::readAll); nothing
    // when `name` is no longer a regular file (replaced by a link, a folder, a device since it
    // was listed, or gone). Throws FileError when it cannot be read or holds more than `maxBytes`.
    std::optional<QByteArray> read(const QString &name, qint64 maxBytes) const;

private:
    QString m_folder;
    UnixFd m_fd;
};

} // namespace files
