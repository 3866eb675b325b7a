// Which file a path names at a moment, and in what state: its device and inode, size and time of
// change. Two looks at the same path that give the same identity saw the same file unchanged;
// a file replaced (moved over, saved anew by an editor) or written to gives another one.
#pragma once

#include <QString>

struct FileIdentity
{
    bool exists = false;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedS = 0; // the time of the last change, as the system keeps it
    qint64 modifiedNs = 0;

    bool operator==(const FileIdentity &) const = default;
    // The same file (not necessarily unchanged): what a reader that keeps its place asks.
    bool sameFile(const FileIdentity &other) const
    {
        return exists && other.exists && device == other.device && inode == other.inode;
    }

    // What `path` names now (the link's target for a symbolic link); `exists` false when nothing.
    static FileIdentity of(const QString &path);
    // The file open as `fd`.
    static FileIdentity ofOpen(int fd);
};
