// The answers file ("otvety.jsonl") as the teacher's program reads it: one record per exercise,
// read again from where it stopped whenever the file grows. Only whole lines are read: a line
// the quiz is still writing waits for its line end. A line that is not a record is skipped and
// counted. Like the results file, it is only read, never locked.
#pragma once

#include "lessonbase/answerrecord.h"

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

    // What a refresh changed: the first `kept` records are as before, the rest are new.
    struct Update
    {
        qsizetype kept = 0;
        bool changed = false;
    };

    // Told after each block read: the bytes read so far of those there were to read. Returning
    // false stops the reading there (the log then holds part of the file and is to be dropped).
    using Progress = std::function<bool(qint64 done, qint64 total)>;

    // Reads the whole lines added since the last call. A file that shrank or whose read part
    // changed is read anew; a missing file gives no records.
    Update refresh(const Progress &progress = {});

    const QString &path() const { return m_path; }
    const QList<answers::Record> &records() const { return m_records; }
    // Lines that were not records (broken JSON, another format version).
    int skipped() const { return m_skipped; }

private:
    void clear();
    void readWholeLines(QFile &file, const Progress &progress);
    void readLines(QByteArrayView bytes, QSet<QString> texts[2]);
    // The records of `bytes` (whole lines) added to `out`; returns the lines that were not records.
    static int parseLines(QByteArrayView bytes, QList<answers::Record> &out, QSet<QString> &texts);

    QString m_path;
    QList<answers::Record> m_records;
    int m_skipped = 0;
    qint64 m_offset = 0; // bytes read up to the end of the last whole line
    QByteArray m_tail;   // the last bytes before m_offset, to notice a file written anew
};
