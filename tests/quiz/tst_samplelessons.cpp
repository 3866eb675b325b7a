// The sample base folder that ships with the programs: every lesson named in menu.txt is found
// the way the quiz finds it and holds a text, a sound and a picture for each task, with no gap.
#include "platform/files.h"
#include "platform/textfile.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTest>

namespace {

const QString base = QStringLiteral(VELGO_SOURCE_DIR "/sample");

bool isWave(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(12);
    return head.startsWith("RIFF") && head.mid(8, 4) == "WAVE";
}

} // namespace

class SampleLessonsTest : public QObject
{
    Q_OBJECT

private slots:
    void feedbackSounds_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name : {"W.wav", "da.wav", "net.wav"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void feedbackSounds()
    {
        QFETCH(QString, name);
        QVERIFY(isWave(files::findFile(files::joinPath(base, name))));
    }

    void lesson_data()
    {
        QTest::addColumn<QString>("line");
        const QStringList lines = textfile::readLines(files::joinPath(base, QStringLiteral("menu.txt")));
        QVERIFY(lines.size() >= 2);
        for (const QString &line : lines)
            QTest::newRow(qPrintable(line)) << line;
    }

    void lesson()
    {
        QFETCH(QString, line);
        const QString folder = files::findFolder(files::joinPath(base, line));
        QVERIFY2(!folder.isEmpty(), qPrintable(line));

        int count = 0;
        while (files::fileExists(files::joinPath(folder, QString::number(count + 1) + ".txt")))
            ++count;
        QVERIFY(count >= 7);
        QVERIFY(count <= 35); // every answer gets a cell of the grid

        for (int n = 1; n <= count; ++n) {
            const QString stem = files::joinPath(folder, QString::number(n));
            const QStringList text = textfile::readLines(stem + ".txt");
            QVERIFY2(!text.isEmpty() && !text.last().isEmpty(), qPrintable(stem));
            QVERIFY2(isWave(stem + ".wav"), qPrintable(stem));
            QVERIFY2(!QImage(stem + ".bmp").isNull(), qPrintable(stem));
        }

        // Nothing numbered lies beyond the last task: a gap would hide it from the quiz.
        const QRegularExpression numbered(QStringLiteral("^(\\d+)\\.(txt|wav|bmp)$"),
                                          QRegularExpression::CaseInsensitiveOption);
        for (const QString &name : QDir(folder).entryList(QDir::Files)) {
            const auto match = numbered.match(name);
            QVERIFY2(match.hasMatch(), qPrintable(name));
            QVERIFY2(match.captured(1).toInt() <= count, qPrintable(name));
        }
    }
};

QTEST_MAIN(SampleLessonsTest)
#include "tst_samplelessons.moc"
