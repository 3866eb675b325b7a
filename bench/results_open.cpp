// Opening a results file of 100 000 lines in the teacher's results view: from the call until the
// table is painted with its rows, charts and filters filled; then one appended line followed,
// and a sort by date. Runs offscreen; prints milliseconds (median of five).
#include "lessonbase/resultline.h"
#include "platform/textfile.h"
#include "teacher/results/resultslog.h"
#include "teacher/results/resultsmodel.h"
#include "teacher/results/resultsview.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

void writeResults(const QString &path, int lines)
{
    regional::RegionalSettings ru;
    ru.shortDate = QStringLiteral("dd/MM/yyyy");
    const QStringList names{QStringLiteral("Аня"), QStringLiteral("Пётр, 5А"), QStringLiteral("Анна-Мария"), QStringLiteral("Ваня"),
                            QStringLiteral("Неизвестный"), QStringLiteral("Оля Смирнова"), QStringLiteral("Гоша")};
    QByteArray bytes;
    QDateTime at(QDate(2020, 9, 1), QTime(8, 30, 0));
    for (int i = 0; i < lines; ++i) {
        at = at.addSecs(600 + (i * 37) % 900);
        bytes += textfile::encodeLine(results::resultLine(at, names.at(i % names.size()) + QString::number(i % 30), (i * 53) % 330 - 100, ru));
    }
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const int lines = 100000;
    writeResults(QDir(dir.path()).filePath(QStringLiteral("rezultat.txt")), lines);
    regional::RegionalSettings ru;
    ru.shortDate = QStringLiteral("dd/MM/yyyy");

    QList<double> read, open, follow, sort;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer t;
        t.start();
        ResultsLog log(QDir(dir.path()).filePath(QStringLiteral("rezultat.txt")), ru);
        log.refresh();
        read.append(t.nsecsElapsed() / 1e6);
    }
    for (int run = 0; run < 5; ++run) {
        ResultsView view;
        view.resize(1100, 700);
        view.show();
        QElapsedTimer t;
        t.start();
        view.setBase(dir.path(), ru);
        view.table()->viewport()->repaint();
        QCoreApplication::processEvents();
        open.append(t.nsecsElapsed() / 1e6);
        if (view.model()->rowCount() < lines)
            return std::printf("wrong row count %d\n", view.model()->rowCount()), 1;

        results::appendResultLine(QDir(dir.path()).filePath(QStringLiteral("rezultat.txt")),
                                   QStringLiteral("01.01.2030,9:00:00,Новенький-20  баллов."));
        t.restart();
        view.refresh();
        view.table()->viewport()->repaint();
        follow.append(t.nsecsElapsed() / 1e6);

        t.restart();
        view.table()->sortByColumn(0, Qt::DescendingOrder);
        view.table()->viewport()->repaint();
        sort.append(t.nsecsElapsed() / 1e6);
    }
    std::printf("results file, %d lines: read and parsed %.0f ms\n", lines, median(read));
    std::printf("results view, %d lines: open and show %.0f ms, one appended line %.0f ms, sort by date %.0f ms (medians of 5)\n",
                lines, median(open), median(follow), median(sort));
    return 0;
}
