// The answers file ("otvety.jsonl") as the teacher's program reads it: one record per exercise,
// read again from where it stopped whenever the file grows. Only whole lines are read: a line
// the quiz is still writing waits for its line end, and is not read again at every refresh (where
// it starts and how far it was looked through are kept). A line that is not a record is skipped
// and counted, also one too long to be a record, which is never held in memory. Like the
// results file, it is only read, never locked.
#pragma once

#include "lessonbase/answerrecord.h"
#include "platform/fileidentity.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QSet>
#include <QList>
#include <QString>

#include <functional>

class QFile;

class AnswersLog
{
public:
    explicit AnswersLog(QString path = {});

    // No record the quiz writes comes near this (ten questions, each click some forty bytes); a
    // longer line is skipped as not a record.
    static constexpr qint64 maxRecordBytes = 4 << 20;

    // What a refresh changed: the first `kept` records are as before, the rest are new.
    struct Update
    {
        qsizetype kept = 0;
        bool changed = false;
    };

    // Told after each block read: the bytes read so far of those there were to read. Returning
    // false stops the reading there (the log then holds part of the file and is to be dropped).
    using Progress = std::function<bool(qint64 done, qint64 total)>;

    // Reads the whole lines added since the last call. A file that shrank, was replaced (another
    // inode) or whose read part changed is read anew; a missing file gives no records.
    Update refresh(const Progress &progress = {});
    // The bytes the next refresh would read (the whole file when it is to be read anew), for
    // deciding whether to read it behind the window; nothing is read for it.
    qint64 bytesToRead() const;

    const QString &path() const { return m_path; }
    const QList<answers::Record> &records() const { return m_records; }
    // Lines that were not records (broken JSON, another format version).
    int skipped() const { return m_skipped; }

private:
    void clear();
    void readWholeLines(QFile &file, qint64 size, const Progress &progress);
    void readLines(QByteArrayView bytes, QSet<QString> texts[2]);
    // The records of `bytes` (whole lines) added to `out`; returns the lines that were not records.
    static int parseLines(QByteArrayView bytes, QList<answers::Record> &out, QSet<QString> &texts);

    QString m_path;
    QList<answers::Record> m_records;
    int m_skipped = 0;
    FileIdentity m_identity; // the file read, to notice another one put in its place
    qint64 m_offset = 0; // bytes read up to the end of the last whole line
    QByteArray m_tail;   // the last bytes before m_offset, to notice a file written anew
    // The piece after m_offset without a line end: looked through up to m_scanEnd.
    qint64 m_scanEnd = 0;
    bool m_pieceLong = false; // longer than maxRecordBytes: passed over up to its line end
    QByteArray m_pieceTail;   // its last bytes before m_scanEnd, to notice it written anew
};
