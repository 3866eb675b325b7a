// Lessons from folders of pictures and sounds, on real folders: pictures only, sounds only, both,
// the order of the names, files left out, a name in a Windows code page, a full lesson, and a
// folder too large to read.
#include "teacher/editor/import/folderlesson.h"

#include "lessonfixture.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/ioerror.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

using namespace edit;

namespace {

// "answer:PS" of each draft: P with a picture, S with a sound.
QString summary(const MediaFolder &folder)
{
    // A picture and a sound of one name give "кошка:PS", and drafts are joined by a bar in the
    // order the folder was read, so one comparison covers pairing and order.
    QStringList out;
    for (const TaskDraft &d : folder.drafts)
        out.append(d.answer + QLatin1Char(':') + (d.pictureFile.isEmpty() ? QString() : QStringLiteral("P"))
                   + (d.soundFile.isEmpty() ? QString() : QStringLiteral("S")));
    return out.join(QLatin1Char('|'));
}

} // namespace

class TestFolderLesson : public QObject
{
    Q_OBJECT

private slots:
    void folders_data();
    void folders();
    void pathsOpenTheFiles();
    void nameInWindowsCodePage();
    void lessonFull();
    void folderRefused_data();
    void folderRefused();

private:
    QString folderWith(const QStringList &names);

    QTemporaryDir m_tmp;
    int m_folders = 0;
};

// A name that ends in a slash becomes a subfolder, any other a file with the single byte "x". None
// is a real picture or sound, so the tests using it hold only while reading a folder goes by the
// names and does not decode the files.
QString TestFolderLesson::folderWith(const QStringList &names)
{
    // The counter gives a new folder to each call, so files of one row cannot turn up in another.
    const QString dir = m_tmp.filePath(QString::number(++m_folders));
    QDir().mkpath(dir);
    for (const QString &name : names) {
        if (name.endsWith(QLatin1Char('/')))
            QDir().mkpath(dir + QLatin1Char('/') + name);
        else
            writeBytes(dir + QLatin1Char('/') + name, "x");
    }
    return dir;
}

void TestFolderLesson::folders_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("drafts");
    QTest::addColumn<int>("pictures");
    QTest::addColumn<int>("sounds");
    QTest::addColumn<int>("leftOut");

    QTest::newRow("pictures only")
        << QStringList{"кошка.jpg", "Собака.PNG", "ёж.gif", "аист.bmp", "ящерица.jpeg"}
        << "аист:P|ёж:P|кошка:P|Собака:P|ящерица:P" << 5 << 0 << 0;
    QTest::newRow("sounds only")
        << QStringList{"волк.wav", "бобр.mp3", "выдра.ogg", "барсук.flac"} << "барсук:S|бобр:S|волк:S|выдра:S" << 0 << 4 << 0;
    // The pair is found whatever the case of its letters, and the answer is spelled as the
    // picture's name: СОБАКА.wav joins Собака.png as "Собака". A sound or a picture alone still
    // makes a draft.
    QTest::newRow("both, paired in any letter case")
        << QStringList{"кошка.jpg", "кошка.wav", "СОБАКА.wav", "Собака.png", "мышь.ogg", "рыба.gif"}
        << "кошка:PS|мышь:S|рыба:P|Собака:PS" << 3 << 3 << 0;
    // Of seven names two are used. The five left out are the second picture of кошка, the text
    // file, Thumbs.db, the .jpg with no name before its ending, and the folder, although it is
    // called like a sound.
    QTest::newRow("other files, folders and second pictures left out")
        << QStringList{"кошка.jpg", "кошка.png", "заметка.txt", "Thumbs.db", ".jpg", "звуки.wav/", "собака.wav"}
        << "кошка:P|собака:S" << 1 << 1 << 5;
    // Digits compare as numbers, so 10 comes after 2. The letter ё sorts beside е, which puts ёлка
    // before Ель, as к comes before ь.
    QTest::newRow("numbers by their value, letter case aside")
        << QStringList{"слово10.png", "слово2.png", "Слово1.png", "Ель.png", "ёлка.png", "елка.png"}
        << "елка:P|ёлка:P|Ель:P|Слово1:P|слово2:P|слово10:P" << 6 << 0 << 0;
    // Only the last dot starts the ending; the earlier ones belong to the answer.
    QTest::newRow("a dot in the name") << QStringList{"кот.в.сапогах.jpg"} << "кот.в.сапогах:P" << 1 << 0 << 0;
    // An empty folder is a result without drafts, not an error.
    QTest::newRow("empty") << QStringList{} << "" << 0 << 0 << 0;
}

void TestFolderLesson::folders()
{
    QFETCH(QStringList, names);
    QFETCH(QString, drafts);
    QFETCH(int, pictures);
    QFETCH(int, sounds);
    QFETCH(int, leftOut);
    const MediaFolder folder = readMediaFolder(folderWith(names));
    QCOMPARE(summary(folder), drafts);
    QCOMPARE(folder.pictures, pictures);
    QCOMPARE(folder.sounds, sounds);
    QCOMPARE(folder.leftOut, leftOut);
    QCOMPARE(folder.leftOutNames.size(), leftOut);
    QCOMPARE(importableCount(folder.drafts), folder.drafts.size());
    // A file's name gives the answer and nothing else, so no hint line may appear above it.
    for (const TaskDraft &d : folder.drafts)
        QVERIFY(d.taskLines() == QStringList{d.answer});
}

void TestFolderLesson::pathsOpenTheFiles()
{
    // The two names differ in their first letter's case. Each path has to keep the spelling on
    // disk, because on a file system that tells the cases apart another spelling opens nothing.
    const QString dir = folderWith({"Кошка.JPG", "кошка.wav"});
    const MediaFolder folder = readMediaFolder(dir);
    QCOMPARE(folder.drafts.size(), 1);
    const TaskDraft &d = folder.drafts.first();
    QCOMPARE(d.answer, QStringLiteral("Кошка"));
    QCOMPARE(d.pictureFile, dir + QStringLiteral("/Кошка.JPG"));
    QCOMPARE(d.soundFile, dir + QStringLiteral("/кошка.wav"));
    QCOMPARE(d.origin, QStringLiteral("Кошка.JPG, кошка.wav"));
    QCOMPARE(d.task, 1);
}

void TestFolderLesson::nameInWindowsCodePage()
{
    // A folder unpacked from an old archive keeps its names' Windows-1251 bytes.
    const QString dir = folderWith({});
    // Put together as bytes and created with the system's own call: a path given to Qt as a
    // QString would be encoded anew and lose the old bytes.
    const QByteArray name = files::nativePath(dir) + '/' + codepage::toWindows1251(QStringLiteral("жираф.png"));
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    QVERIFY(fd >= 0);
    ::close(fd);
    // Qt's own removal of the temporary folder cannot name this file.
    const auto removal = qScopeGuard([&] { ::unlink(name.constData()); });
    const MediaFolder folder = readMediaFolder(dir);
    QCOMPARE(folder.drafts.size(), 1);
    QCOMPARE(folder.drafts.first().answer, QStringLiteral("жираф"));
    // value(0) gives an empty problem when the list has none, where first() must not be called.
    QVERIFY2(folder.drafts.first().importable(), qPrintable(folder.drafts.first().problems.value(0).reason));
    // The path in the draft has to lead back to the very same bytes, or the picture could be
    // listed but not opened.
    QCOMPARE(files::nativePath(folder.drafts.first().pictureFile), name);
}

void TestFolderLesson::lessonFull()
{
    QStringList names;
    // With the odd name added below there are 38 drafts for 35 places: two are too many and one
    // cannot be written.
    for (int n = 1; n <= 37; ++n)
        names.append(QStringLiteral("слово%1.wav").arg(n));
    names.append(QStringLiteral("ʃ.wav")); // a name the lesson files cannot hold takes no place
    const MediaFolder folder = readMediaFolder(folderWith(names));
    QCOMPARE(folder.drafts.size(), 38);
    QCOMPARE(importableCount(folder.drafts), 35);
    // Holds only with the numbers sorted by value. In plain text order слово4 would come after
    // слово35, and another word would stand here.
    QCOMPARE(folder.drafts.at(34).answer, QStringLiteral("слово35"));
    QCOMPARE(folder.drafts.at(34).task, 35);
    for (int k : {35, 36}) {
        QCOMPARE(folder.drafts.at(k).problems.size(), 1);
        QCOMPARE(folder.drafts.at(k).problems.first().kind, DraftProblemKind::TooMany);
    }
    // Sorted after the Cyrillic names, this one is past the limit too, but its problem is the
    // letter: a draft that takes no place is not counted as one too many.
    QCOMPARE(folder.drafts.at(37).problems.first().kind, DraftProblemKind::Unwritable);
}

void TestFolderLesson::folderRefused_data()
{
    QTest::addColumn<int>("files"); // -1: no folder at all
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << -1 << "не прочитать: папки или файла больше нет";
    // One more than the bound is the smallest folder that is refused.
    QTest::newRow("more than the bound") << maxFolderEntries + 1 << QStringLiteral("больше %1 файлов").arg(maxFolderEntries);
}

void TestFolderLesson::folderRefused()
{
    QFETCH(int, files);
    QFETCH(QString, reason);
    // Never created: the folders made by folderWith have numbers for names.
    QString dir = m_tmp.filePath(QStringLiteral("нет"));
    if (files >= 0) {
        dir = folderWith({});
        for (int n = 0; n < files; ++n) {
            // Empty files will do, as the refusal depends on how many names there are and not on
            // what is in them.
            const int fd = ::open(QFile::encodeName(dir + QStringLiteral("/%1.wav").arg(n)).constData(), O_WRONLY | O_CREAT, 0644);
            QVERIFY(fd >= 0);
            ::close(fd);
        }
    }
    // Started after the files are made, so their creation does not count towards the time.
    QElapsedTimer timer;
    timer.start();
    // Caught by hand because the message matters too: it must name the folder and give the reason.
    // If nothing is thrown, QFAIL ends the test.
    try {
        readMediaFolder(dir);
        QFAIL("read");
    } catch (const AppError &e) {
        QVERIFY2(e.message().contains(dir), qPrintable(e.message()));
        QVERIFY2(e.message().contains(reason), qPrintable(e.message()));
    }
    // Told after the bound's names, not after each file's look.
    QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
}

QTEST_GUILESS_MAIN(TestFolderLesson)
#include "tst_folderlesson.moc"
