// The results file as the teacher's program reads it: every line parsed by the quiz's own
// result-line parser, and read again from where it stopped whenever the file grows, so a pupil's
// new line shows without reading the whole file again. Reading never writes the file and takes
// no lock, so a quiz appending at the same moment is never refused.
#pragma once

#include "lessonbase/regional.h"
#include "lessonbase/resultline.h"

#include <QByteArray>
#include <QList>
#include <QString>

class ResultsLog
{
public:
    explicit ResultsLog(QString path, regional::RegionalSettings settings = {});

    // What a refresh changed: the first `kept` records are as before, the rest are new.
    struct Update
    {
        qsizetype kept = 0;
        bool changed = false;
    };

    // Reads what is new in the file. A file that shrank or whose read part changed is read anew;
    // a missing file gives no records. A last line without its line end yet is shown, and
    // replaced once it is complete.
    Update refresh();

    const QString &path() const { return m_path; }
    const QList<results::ResultRecord> &records() const { return m_records; }
    // The 1-based line of the file a record comes from.
    static int lineNumber(qsizetype index) { return int(index) + 1; }

private:
    void clear();

    QString m_path;
    regional::RegionalSettings m_settings;
    QList<results::ResultRecord> m_records;
    qint64 m_offset = 0;      // bytes read up to the end of the last complete line
    QByteArray m_tail;        // the last bytes before m_offset, to notice a file written anew
    bool m_skipLf = false;    // the last complete line ended in a CR whose LF may come next
    QByteArray m_pending;     // what followed the last complete line (an unfinished line, junk)
    bool m_pendingShown = false; // the unfinished line is the last record
};
