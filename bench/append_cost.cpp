// What one result costs when the results file is small and when it is huge: one line appended to
// a 1 KB and to a 1 GB (sparse) "rezultat.txt", turn about, 21 times each; medians in
// microseconds.
#include "lessonbase/resultline.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

double appendOnce(const QString &path)
{
    QElapsedTimer t;
    t.start();
    results::appendResultLine(path, QStringLiteral("05.03.2004,9:07:03,Ученик-150  баллов."));
    return t.nsecsElapsed() / 1e3;
}

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main()
{
    QTemporaryDir dir;
    const QString small = QDir(dir.path()).filePath("small/rezultat.txt");
    const QString huge = QDir(dir.path()).filePath("huge/rezultat.txt");
    QDir(dir.path()).mkdir("small");
    QDir(dir.path()).mkdir("huge");
    QFile s(small), h(huge);
    if (!s.open(QIODevice::WriteOnly) || !h.open(QIODevice::WriteOnly))
        return 1;
    s.write(QByteArray(1022, 'x') + "\r\n");
    // A sparse gigabyte that still ends in a whole line.
    h.resize((1LL << 30) - 2);
    h.seek((1LL << 30) - 2);
    h.write("\r\n");
    s.close();
    h.close();

    QList<double> a, b;
    for (int i = 0; i < 21; ++i) {
        a.append(appendOnce(small));
        b.append(appendOnce(huge));
    }
    std::printf("append_small_us %.0f\nappend_huge_us %.0f\n", median(a), median(b));
    return 0;
}
