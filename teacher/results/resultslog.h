// The results file as the teacher's program reads it: every line parsed by the quiz's own
// result-line parser, and read again from where it stopped whenever the file grows, so a pupil's
// new line shows without reading the whole file again. Reading never writes the file and takes
// no lock, so a quiz appending at the same moment is never refused. Whatever the file holds, the
// reading takes memory by what it shows: a line longer than any the quiz writes is kept by its
// start only, and a last piece without its line end is read once, not at every refresh.
#pragma once

#include "lessonbase/regional.h"
#include "lessonbase/resultline.h"
#include "platform/fileidentity.h"

#include <QByteArray>
#include <QList>
#include <QString>

class QFile;

class ResultsLog
{
public:
    explicit ResultsLog(QString path, regional::RegionalSettings settings = {});

    // No line the quiz writes is longer (a name is 255 characters at most); of a longer one only
    // this many bytes are kept, and it shows as a line that could not be read.
    static constexpr qsizetype maxLineBytes = 1024;

    // What a refresh changed: the first `kept` records are as before, the rest are new.
    struct Update
    {
        qsizetype kept = 0;
        bool changed = false;
    };

    // Reads what is new in the file. A file that shrank, was replaced (another inode) or whose
    // read part changed is read anew; a missing file gives no records. A last line without its
    // line end yet is shown, and replaced once it is complete.
    Update refresh();

    const QString &path() const { return m_path; }
    const QList<results::ResultRecord> &records() const { return m_records; }
    // The 1-based line of the file a record comes from.
    static int lineNumber(qsizetype index) { return int(index) + 1; }

    // A Ctrl-Z ends a text file for the quiz's own reading rules (and for the older copies of this
    // program and the editors of old): the lines are all shown here, and this is the first of them
    // that holds one, from which on such a reader sees nothing; 0 when none does. The quiz's own
    // append removes a Ctrl-Z only from the file's last 128 bytes, so one further back stays.
    int ctrlZLine() const { return m_ctrlZLine; }

private:
    void clear();
    // The lines of `batch` (each ended by a CR) parsed and added.
    void addLines(const QByteArray &batch);

    QString m_path;
    regional::RegionalSettings m_settings;
    QList<results::ResultRecord> m_records;
    FileIdentity m_identity;  // the file read, to notice another one put in its place
    qint64 m_offset = 0;      // bytes read up to the end of the last complete line
    QByteArray m_tail;        // the last bytes before m_offset, to notice a file written anew
    bool m_skipLf = false;    // the last complete line ended in a CR whose LF may come next
    // What follows the last complete line (an unfinished line, junk): read up to m_pieceEnd.
    qint64 m_pieceEnd = 0;
    QByteArray m_piece;       // its first maxLineBytes bytes
    bool m_pieceLong = false; // longer than that: read on from m_pieceEnd, never again from its start
    bool m_pieceCtrlZ = false; // it holds a Ctrl-Z (also where only its start is kept)
    QByteArray m_pieceTail;   // its last bytes before m_pieceEnd, to notice it written anew
    bool m_pieceShown = false; // the unfinished line is the last record
    int m_ctrlZLine = 0;
};
