// A base folder as the whole-lesson tests compare it: every entry under a folder as "path kind
// checksum", links listed as links and never followed, hidden entries too (a scratch folder left
// behind shows).
#pragma once

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace fixture {

inline QStringList listing(const QString &root)
{
    QStringList out;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        const QString name = QDir(root).relativeFilePath(path);
        if (info.isSymLink()) {
            out.append(name + QStringLiteral(" link ") + info.symLinkTarget());
        } else if (info.isDir()) {
            out.append(name + QStringLiteral(" folder"));
        } else {
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            out.append(name + QStringLiteral(" file ")
                       + QString::fromLatin1(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1).toHex()));
        }
    }
    out.sort();
    return out;
}

inline QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace fixture
