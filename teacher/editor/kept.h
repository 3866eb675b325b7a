// What the editing history keeps of the files a step changes (their bytes before and after), so
// that undo and redo put them back byte for byte. Nothing of it goes into the base folder, where
// every pupil can write: small files stay in memory, the rest go to a folder of the teacher's
// own under the cache folder (owner only, made fresh for each history), removed with it.
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

namespace edit {

class KeptStore;

// A file as it was: its bytes, or that there was none. Copies share what they keep; the last
// copy to go takes it away.
class Kept
{
public:
    Kept() = default;
    bool present() const { return m_blob != nullptr; }
    // The bytes; throws AppError when the copy kept on disk is gone.
    QByteArray bytes() const;
    qint64 size() const;

private:
    friend class KeptStore;
    struct Blob;
    std::shared_ptr<const Blob> m_blob;
};

class KeptStore
{
public:
    // Files up to this size are kept in memory.
    static constexpr qint64 inMemoryAtMost = 64 * 1024;
    // A file larger than this is not read to be kept (the step is refused): far beyond any
    // question's sound or picture.
    static constexpr qint64 largestKept = qint64(256) << 20;

    // `parent`: where the store's own folder is made (the cache folder unless a test says
    // otherwise); the folder is made when the first large file is kept.
    explicit KeptStore(QString parent = {});
    ~KeptStore();
    KeptStore(const KeptStore &) = delete;
    KeptStore &operator=(const KeptStore &) = delete;

    Kept keep(const QByteArray &bytes);
    // The file at `path` as it is now: no file (or an empty path) keeps "none"; a link or
    // anything but a regular file is refused (AppError), as is a file larger than largestKept.
    Kept keepFile(const QString &path);

    // The folder the large files go to (empty until the first).
    const QString &folder() const { return m_folder; }
    // What is kept in memory now, in bytes.
    qint64 inMemory() const;

private:
    QString m_parent;
    QString m_folder;
    quint64 m_next = 0;
    std::shared_ptr<qint64> m_inMemory = std::make_shared<qint64>(0);
};

} // namespace edit
