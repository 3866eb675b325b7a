// One pupil, one name: a pupil types the name anew at every exercise, so "Петя", "петя " and
// "Пётя" are the same child. Names that differ only in letter case, ё and е, or spaces have one
// key, and a pupil is shown under the spelling used most; the table keeps each line as written,
// the filters, the charts and whatever is made per pupil go by the key.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace pupils {

// Names that differ only in letter case, "ё" for "е", spaces, or in how an accented letter was
// typed (one character or a letter and its accent) are one pupil's: the key is the name in
// composed form, case-folded, "ё" as "е", without spaces. An empty key is no name.
QString pupilKey(const QString &name);

// The spellings of each pupil, counted, to show a pupil under the one used most (of equals,
// the first met).
class Spellings
{
public:
    void clear();
    void add(const QString &name, qsizetype times = 1);

    // The spelling shown for the pupil `key`; empty when no name of that key was added.
    QString shown(const QString &key) const;
    // The spelling shown for the pupil `name` is: shown(pupilKey(name)).
    QString shownFor(const QString &name) const { return shown(pupilKey(name)); }
    // Each pupil once, under its shown spelling, in the order a person reads them.
    QStringList shownNames() const;
    qsizetype pupilCount() const { return m_pupils.size(); }

private:
    struct Count
    {
        qsizetype times = 0;
        qsizetype order = 0; // when the spelling was first met
    };
    // key -> its spellings; a spelling's count in a table of its own, as a crafted file may
    // spell one name in thousands of ways.
    QHash<QString, QHash<QString, Count>> m_pupils;
    qsizetype m_met = 0;
};

} // namespace pupils
