// A lesson shared as one file: the sample's larger lesson ("Фрукты и овощи", 14 tasks) packed into
// its archive, and that archive added to another base folder (unpacked into the hidden folder,
// checked, put in place with its menu line). Median milliseconds of eleven of each, the archive's
// size and the lesson's.
#include "teacher/editor/lessonarchive.h"
#include "teacher/editor/lessonimport.h"

#include "platform/textfile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main()
{
    const QString lessonName = QStringLiteral("Фрукты и овощи");
    const QString sample = QStringLiteral(VELGO_SOURCE_DIR "/sample");
    qint64 lessonBytes = 0;
    for (const QFileInfo &f : QDir(sample + u'/' + lessonName).entryInfoList(QDir::Files))
        lessonBytes += f.size();

    QTemporaryDir dir;
    QList<double> exports, imports;
    QByteArray zip;
    for (int i = 0; i < 11; ++i) {
        QElapsedTimer t;
        t.start();
        zip = edit::exportLesson(sample, lessonName);
        exports.append(t.nsecsElapsed() / 1e6);
    }
    for (int i = 0; i < 11; ++i) {
        const QString base = dir.filePath(QString::number(i));
        QDir().mkpath(base);
        QFile menu(base + QStringLiteral("/menu.txt"));
        if (!menu.open(QIODevice::WriteOnly) || menu.write(textfile::encodeLine(QStringLiteral("Урок"))) < 0)
            return 1;
        menu.close();
        QElapsedTimer t;
        t.start();
        edit::LessonImport import(base, zip, lessonName + QStringLiteral(".zip"));
        import.commit(import.freeName());
        imports.append(t.nsecsElapsed() / 1e6);
    }
    std::printf("archive_export_ms %.1f\narchive_import_ms %.1f\narchive_bytes %lld\narchive_lesson_bytes %lld\n", median(exports),
                median(imports), qint64(zip.size()), lessonBytes);
    return 0;
}
