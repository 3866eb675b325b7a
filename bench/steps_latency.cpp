// How long the two heavy clicks of the quiz take, from the click to the window painted, with the
// fixed pause left out (the sleeper only notes it): "Вывести задание" on a lesson of 35 tasks, and
// "Дальше" on questions whose picture is 4000 x 3000. Runs the real window on the X display.
// Usage: steps_latency [--once]   (--once: one of each, for counting the files opened)
#include "platform/seams.h"
#include "platform/widgets/velgoapplication.h"
#include "quiz/Unit1.h"
#include "quiz/controls/listbox.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

class NotedSleeper : public Sleeper
{
public:
    void sleep(int) override {}
};

class SilentSound : public SoundOutput
{
public:
    SoundOutcome golos(const QString &) override { return SoundOutcome::Played; }
};

// Ten different task numbers for the draw: 1, 4, 7, ... spread over 35 tasks.
class SpreadRandom : public RandomSource
{
public:
    void reseed() override { m_next = 0; }
    double next() override { return (1 + 3.0 * m_next++) / 36.0 + 0.001; }

private:
    int m_next = 0;
};

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A lesson of 35 tasks; every picture is one 4000 x 3000 bitmap (links to it).
bool makeLesson(const QString &base)
{
    if (!writeFile(QDir(base).filePath("menu.txt"), "L\r\n") || !QDir(base).mkdir("L"))
        return false;
    const QString lessonDir = QDir(base).filePath("L");
    QImage big(4000, 3000, QImage::Format_RGB888);
    big.fill(QColor(40, 120, 200));
    const QString bigPath = QDir(base).filePath("big.bmp");
    if (!big.save(bigPath, "BMP"))
        return false;
    for (int n = 1; n <= 35; ++n) {
        const QString stem = QDir(lessonDir).filePath(QString::number(n));
        if (!writeFile(stem + ".txt", "question\r\nanswer " + QByteArray::number(n) + "\r\n"))
            return false;
        if (!QFile::link(bigPath, stem + ".bmp"))
            return false;
    }
    return true;
}

// Click, then everything the click asked to repaint painted and sent to the display.
double clickToPainted(QWidget *window, QPushButton *button)
{
    QElapsedTimer t;
    t.start();
    QTest::mouseClick(button, Qt::LeftButton);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(window, QEvent::UpdateRequest);
    return t.nsecsElapsed() / 1e6;
}

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    const auto n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

int main(int argc, char *argv[])
{
    VelgoApplication app(argc, argv);
    const bool once = app.arguments().contains(QStringLiteral("--once"));
    QTemporaryDir base;
    if (!makeLesson(base.path())) {
        std::fprintf(stderr, "steps_latency: cannot build the lesson in %s\n", qPrintable(base.path()));
        return 1;
    }
    QDir::setCurrent(base.path());

    NotedSleeper sleeper;
    SystemClock clock;
    SpreadRandom random;
    SilentSound sound;
    QList<double> showTask, next;
    const int windows = once ? 1 : 5;
    for (int w = 0; w < windows; ++w) {
        TForm1 form(Seams{sleeper, clock, random, sound});
        form.showMaximized();
        if (!QTest::qWaitForWindowExposed(&form))
            return 1;
        QTest::qWait(100);
        // "Загрузка" with a name typed into its box, then the lesson chosen in the list.
        QTimer::singleShot(100, [] {
            if (auto *box = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                if (auto *name = box->findChild<QLineEdit *>())
                    name->setText(QStringLiteral("Bench"));
                box->accept();
            }
        });
        form.Button1Click();
        form.ListBox1->setCurrentRow(0);
        showTask.append(clickToPainted(&form, form.Button5));
        QTest::qWait(50);
        QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
        QTest::qWait(50);
        const int questions = once ? 1 : (w == 0 ? 10 : 0);
        for (int q = 0; q < questions; ++q) {
            next.append(clickToPainted(&form, form.BitBtn2));
            QTest::qWait(50);
        }
    }
    std::printf("show_task_ms %.1f\n", median(showTask));
    std::printf("next_ms %.1f\n", median(next));
    return 0;
}
