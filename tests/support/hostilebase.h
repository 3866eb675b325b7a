// A base folder as a pupil's account could leave it: links to a folder outside under every
// scratch name the editor ever used, a lesson folder that is a link, a lesson reached through a
// linked folder, inside a real lesson a link to an outside file (one as a task's sound), a task's
// picture that is a hard link to an outside file, an 8 GB sparse file, a pipe, a dangling link
// and odd names. Beside it the "outside" folder the traps lead to, with marker files, and a
// listing of a tree with checksums to show that nothing there changed.
#pragma once

#include <QString>
#include <QStringList>

class HostileBase
{
public:
    // Builds `root`/base and `root`/outside (`root` must exist).
    explicit HostileBase(const QString &root);

    const QString &base() const { return m_base; }
    const QString &outside() const { return m_outside; }
    QString lesson(const QString &name) const;

    // The lessons of menu.txt: a real one, one whose folder is a link, one reached through a
    // linked folder ("Общие\Птицы"), and a second real one.
    static QString realLesson() { return QStringLiteral("Животные"); }
    static QString linkedLesson() { return QStringLiteral("Чужое"); }
    static QString throughLinkLine() { return QStringLiteral("Общие\\Птицы"); }
    static QString otherLesson() { return QStringLiteral("Рыбы"); }
    // The real lesson's tasks: 1 plain, 2 with its sound a link to an outside file, 3 with its
    // picture a hard link to an outside file.
    static int realTasks() { return 3; }
    // The name of the 8 GB sparse file in the real lesson.
    static QString sparseName() { return QStringLiteral("огромный.bin"); }

    // Every entry under `root`, links not followed, one line each: its path from `root`, kind,
    // access rights, and a checksum of its bytes (a file) or where it leads (a link). A file
    // larger than 64 MB is told by its size only.
    static QStringList listing(const QString &root);
    QStringList outsideListing() const { return listing(m_outside); }

private:
    QString m_base;
    QString m_outside;
};
