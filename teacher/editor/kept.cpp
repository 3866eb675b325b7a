/*
 * Keeps snapshots of file bytes, up to 64 KB in memory and larger ones as numbered files in the
 * store's folder. keepFile reads a file and passes it to keep, which fills a Blob and returns it
 * inside a Kept. Copies share that Blob, and its destructor deletes the file or lowers the memory
 * count. A Kept whose bytes are on disk needs its store alive, since the store's destructor
 * removes the folder.
 */
#include "teacher/editor/kept.h"

#include "platform/files.h"
#include "platform/notfollowing.h"
#include "platform/safefile.h"

#include <QDir>
#include <QStandardPaths>

#include <cerrno>
#include <sys/stat.h>

namespace edit {

struct Kept::Blob
{
    QByteArray memory;
    QString file;
    qint64 size = 0;
    // Shared with the store, so a Blob that outlives it can still subtract; null when the bytes
    // are on disk.
    std::shared_ptr<qint64> inMemory;

    ~Blob()
    {
        if (!file.isEmpty()) {
            try {
                files::removeFile(file);
            } catch (const AppError &) {
                // The store's folder goes with the store in any case.
            }
        }
        if (inMemory)
            *inMemory -= memory.size();
    }
};

QByteArray Kept::bytes() const
{
    // Absent and empty files both give no bytes here; present() tells them apart.
    if (!m_blob)
        return {};
    if (m_blob->file.isEmpty())
        return m_blob->memory;
    return files::readWholeFile(m_blob->file, KeptStore::largestKept);
}

qint64 Kept::size() const
{
    return m_blob ? m_blob->size : 0;
}

KeptStore::KeptStore(QString parent) : m_parent(std::move(parent)) {}

KeptStore::~KeptStore()
{
    if (m_folder.isEmpty())
        return;
    try {
        files::removeTree(m_folder);
    } catch (const AppError &) {
        // Left in the teacher's own cache folder; nothing of the base folder's.
    }
}

qint64 KeptStore::inMemory() const
{
    return *m_inMemory;
}

Kept KeptStore::keep(const QByteArray &bytes)
{
    auto blob = std::make_shared<Kept::Blob>();
    blob->size = bytes.size();
    if (bytes.size() <= inMemoryAtMost) {
        blob->memory = bytes;
        blob->inMemory = m_inMemory;
        *m_inMemory += bytes.size();
    } else {
        if (m_folder.isEmpty()) {
            QString parent = m_parent.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::CacheLocation) : m_parent;
            QDir().mkpath(parent);
            // Made exclusively, for the teacher alone: what the base folder held is the class's.
            m_folder = files::makeFreshFolder(parent, QStringLiteral("undo-"));
        }
        // Counts up from 1 and never reuses a number, even after a file is removed.
        const QString file = QDir(m_folder).filePath(QString::number(++m_next));
        files::writeNewFile(file, bytes);
        ::chmod(files::nativePath(file).constData(), 0600);
        // Set only after the write succeeds, so a Blob dropped by a throw has no file to remove.
        blob->file = file;
    }
    Kept kept;
    kept.m_blob = std::move(blob);
    return kept;
}

Kept KeptStore::keepFile(const QString &path)
{
    if (path.isEmpty() || !files::entryExists(path))
        return {};
    return keep(files::readWholeFile(path, largestKept));
}

} // namespace edit
