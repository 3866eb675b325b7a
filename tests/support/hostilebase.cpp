#include "hostilebase.h"

#include "lessonfixture.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
void mustLink(const QString &target, const QString &link)
{
    if (::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()) != 0)
        qFatal("cannot plant the link %s", qPrintable(link));
}
} // namespace

HostileBase::HostileBase(const QString &root)
    : m_base(QDir(root).filePath(QStringLiteral("base")))
    , m_outside(QDir(root).filePath(QStringLiteral("outside")))
{
    const QDir out(m_outside);
    for (const char *folder : {"stage", "parked", "dir", "stage-old"})
        writeBytes(out.filePath(QString::fromLatin1(folder) + QStringLiteral("/marker")), "do not touch");
    writeBytes(out.filePath(QStringLiteral("secret.txt")), "the teacher's secret");
    writeBytes(out.filePath(QStringLiteral("voice.wav")), "RIFF outside voice");
    writeBytes(out.filePath(QStringLiteral("picture.bmp")), "BM outside picture");
    writeLesson(m_outside, QStringLiteral("lesson"), 2, QStringLiteral("чужое"));
    writeLesson(out.filePath(QStringLiteral("common")), QStringLiteral("Птицы"), 2, QStringLiteral("птица"));
    // A menu planted beside the lesson reached through the link, as if that folder were a base.
    writeLines(out.filePath(QStringLiteral("common/menu.txt")), {QStringLiteral("Птицы")});

    writeLines(QDir(m_base).filePath(QStringLiteral("menu.txt")),
               {realLesson(), linkedLesson(), throughLinkLine(), otherLesson()});
    writeLesson(m_base, realLesson(), realTasks(), QStringLiteral("зверь"));
    writeLesson(m_base, otherLesson(), 2, QStringLiteral("рыба"));
    mustLink(out.filePath(QStringLiteral("lesson")), QDir(m_base).filePath(linkedLesson()));
    mustLink(out.filePath(QStringLiteral("common")), QDir(m_base).filePath(QStringLiteral("Общие")));

    // Every scratch name the editor ever used, for each lesson, leads outside.
    for (const QString &name : {realLesson(), otherLesson(), linkedLesson()}) {
        mustLink(out.filePath(QStringLiteral("stage")), QDir(m_base).filePath(QStringLiteral(".%1.velgo-new").arg(name)));
        mustLink(out.filePath(QStringLiteral("parked")), QDir(m_base).filePath(QStringLiteral(".%1.velgo-new.old").arg(name)));
        mustLink(out.filePath(QStringLiteral("stage-old")),
                 QDir(m_base).filePath(QStringLiteral(".%1.velgo-new-pupils.old").arg(name)));
    }

    const QDir lesson(this->lesson(realLesson()));
    mustLink(out.filePath(QStringLiteral("secret.txt")), lesson.filePath(QStringLiteral("секрет.txt")));
    mustLink(out.filePath(QStringLiteral("dir")), lesson.filePath(QStringLiteral("папка-ссылка")));
    mustLink(out.filePath(QStringLiteral("nowhere")), lesson.filePath(QStringLiteral("висячая")));
    QFile::remove(lesson.filePath(QStringLiteral("2.wav")));
    mustLink(out.filePath(QStringLiteral("voice.wav")), lesson.filePath(QStringLiteral("2.wav")));
    QFile::remove(lesson.filePath(QStringLiteral("3.bmp")));
    if (::link(QFile::encodeName(out.filePath(QStringLiteral("picture.bmp"))).constData(),
               QFile::encodeName(lesson.filePath(QStringLiteral("3.bmp"))).constData())
        != 0)
        qFatal("cannot plant the hard link");
    if (::mkfifo(QFile::encodeName(lesson.filePath(QStringLiteral("труба"))).constData(), 0666) != 0)
        qFatal("cannot plant the pipe");
    const int sparse = ::open(QFile::encodeName(lesson.filePath(sparseName())).constData(), O_WRONLY | O_CREAT, 0644);
    if (sparse < 0 || ::ftruncate(sparse, qint64(8) << 30) != 0 || ::pwrite(sparse, "end", 3, (qint64(8) << 30) - 3) != 3)
        qFatal("cannot plant the sparse file");
    ::close(sparse);
    writeBytes(lesson.filePath(QStringLiteral("-n")), "a name like an option");
    writeBytes(lesson.filePath(QStringLiteral("имя\nс переводом строки")), "odd");
    writeBytes(lesson.filePath(QStringLiteral("вложенная/глубже/заметка.txt")), "a note");
    const QByteArray cp1251Name = QFile::encodeName(lesson.path()) + "/\xcf\xf0\xe8\xec\xe5\xf0.txt";
    const int odd = ::open(cp1251Name.constData(), O_WRONLY | O_CREAT, 0644);
    if (odd < 0 || ::write(odd, "cp1251", 6) != 6)
        qFatal("cannot plant the Windows-1251 name");
    ::close(odd);
}

QString HostileBase::lesson(const QString &name) const
{
    return QDir(m_base).filePath(name);
}

QStringList HostileBase::listing(const QString &root)
{
    QStringList lines;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QByteArray native = QFile::encodeName(path);
        struct stat st;
        if (::lstat(native.constData(), &st) != 0)
            continue;
        QString what;
        if (S_ISLNK(st.st_mode)) {
            what = QStringLiteral("link -> ") + QFileInfo(path).symLinkTarget();
        } else if (S_ISDIR(st.st_mode)) {
            what = QStringLiteral("folder");
        } else if (S_ISREG(st.st_mode) && st.st_size > (qint64(64) << 20)) {
            what = QStringLiteral("file of %1 bytes").arg(st.st_size);
        } else if (S_ISREG(st.st_mode)) {
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            what = QStringLiteral("file ") + QString::fromLatin1(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex());
        } else {
            what = QStringLiteral("special");
        }
        lines.append(QStringLiteral("%1 %2 %3").arg(QDir(root).relativeFilePath(path)).arg(st.st_mode & 07777, 4, 8, QLatin1Char('0')).arg(what));
    }
    lines.sort();
    return lines;
}
