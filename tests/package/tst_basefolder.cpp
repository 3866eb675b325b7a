// The launcher's choice of base folder on real folders: VELGO_BASE over the machine's settings
// file over ~/Velgo, the user's folder made once from the sample and never overwritten, and a
// message naming the folder and the fix for each folder that cannot be used.
#include "packaging/launcher/basefolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Creates the parent folders first, so one call can lay down a nested file such as etc/base.
// Opening for writing cuts an existing file to nothing, which lets a test replace a file by
// writing it again. A failed check is recorded against the running test but returns only from this
// helper.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A file that cannot be opened reads as empty, so a missing file and an empty one look alike here;
// the checks therefore compare with bytes that are not empty.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every file under `folder` with its bytes, by path relative to the folder.
QMap<QString, QByteArray> contents(const QString &folder)
{
    QMap<QString, QByteArray> all;
    // Hidden files are listed too, so a leftover dot file shows up as a difference. Folders are
    // not entries themselves: an empty folder would go unnoticed.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        all.insert(QDir(folder).relativeFilePath(path), readFile(path));
    }
    return all;
}

} // namespace

// Each test and each data row works in its own temporary root, which init() lays out as etc/base,
// home, sample and shared. The tests adjust m_places or the files under it, call
// basefolder::choose(), and then look both at the answer and at what is left on the disk.
class TestBaseFolder : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void choice_data();
    void choice();
    void firstStartCopiesTheSampleOnce();
    void noSampleLeavesNothingBehind();

private:
    // Replacing the pointer removes the previous root with everything in it, so no row sees the
    // folders of the one before.
    std::unique_ptr<QTemporaryDir> m_root;
    basefolder::Places m_places;
};

// Qt Test calls this before each test and each data row, so changes that a row makes to m_places
// do not carry over.
void TestBaseFolder::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    m_places.envBase = QString();
    // Only the path is set and the file is not created, so a row that writes nothing there runs
    // without a settings file.
    m_places.settingsFile = m_root->filePath(QStringLiteral("etc/base"));
    m_places.home = m_root->filePath(QStringLiteral("home"));
    m_places.sample = m_root->filePath(QStringLiteral("sample"));
    QVERIFY(QDir().mkpath(m_places.home));
    QVERIFY(QDir().mkpath(m_root->filePath(QStringLiteral("shared"))));
    writeFile(m_root->filePath(QStringLiteral("sample/menu.txt")), "Lesson\r\n");
}

void TestBaseFolder::choice_data()
{
    // Paths are relative to the test's root folder; "-" leaves the variable or file out.
    QTest::addColumn<QString>("env");
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QString>("folder");
    // Pieces the error message must contain; an empty list means that there must be no error at
    // all.
    QTest::addColumn<QStringList>("errorNames");

    // The folder "elsewhere" does not exist, so a choice that looked at the settings first could
    // not give "shared".
    QTest::newRow("variable over settings") << "shared" << QByteArray("elsewhere\n") << "shared" << QStringList();
    QTest::newRow("variable empty") << "" << QByteArray("-") << "home/Velgo" << QStringList();
    // A folder that cannot be used is still returned as the choice, with the error beside it;
    // there is no fallback to home/Velgo.
    QTest::newRow("variable, no folder") << "missing" << QByteArray("-") << "missing"
                                         << QStringList{QStringLiteral("missing"), QStringLiteral("VELGO_BASE")};
    // ROOT stands for the temporary root, known only at run time. Only the first line counts,
    // without its CR.
    QTest::newRow("settings, CR LF") << "-" << QByteArray("ROOT/shared\r\nignored\r\n") << "shared" << QStringList();
    // Taken from home, the path is home/../shared, which cleans to shared.
    QTest::newRow("settings, relative to home") << "-" << QByteArray("../shared") << "shared" << QStringList();
    QTest::newRow("settings, no folder") << "-" << QByteArray("ROOT/unmounted\n") << "unmounted"
                                         << QStringList{QStringLiteral("unmounted"), QStringLiteral("etc/base")};
    // A settings file with a blank first line is an error with no folder, unlike an empty
    // variable, which counts as not set.
    QTest::newRow("settings, empty") << "-" << QByteArray("\n") << QString()
                                     << QStringList{QStringLiteral("etc/base")};
    QTest::newRow("neither") << "-" << QByteArray("-") << "home/Velgo" << QStringList();
}

void TestBaseFolder::choice()
{
    QFETCH(QString, env);
    QFETCH(QByteArray, settings);
    QFETCH(QString, folder);
    QFETCH(QStringList, errorNames);
    const QString root = m_root->path();
    // An empty value has to stay an empty string: filePath() of an empty name would give the root
    // folder itself.
    if (env != QLatin1String("-"))
        m_places.envBase = env.isEmpty() ? QString() : QDir(root).filePath(env);
    if (settings != "-")
        writeFile(m_places.settingsFile, settings.replace("ROOT", QFile::encodeName(root)));

    const basefolder::Choice choice = basefolder::choose(m_places);
    // Both sides are cleaned before comparing, so home/../shared and shared count as equal. The
    // row without a folder skips filePath() for the same reason as the empty variable above.
    const QString expected = folder.isEmpty() ? QString() : QDir::cleanPath(QDir(root).filePath(folder));
    QCOMPARE(QDir::cleanPath(choice.folder), expected);
    for (const QString &name : errorNames)
        QVERIFY2(choice.error.contains(name), qPrintable(choice.error));
    if (errorNames.isEmpty())
        QVERIFY2(choice.error.isEmpty(), qPrintable(choice.error));
    // The trial file that proves the folder writable is gone again.
    if (!expected.isEmpty() && QFileInfo(expected).isDir())
        QCOMPARE(QDir(expected).entryList(QDir::Hidden | QDir::Files).filter(QStringLiteral(".velgo")), QStringList());
}

void TestBaseFolder::firstStartCopiesTheSampleOnce()
{
    // A nested file with a Cyrillic name and bytes that are not UTF-8 shows that the copy goes
    // into subfolders and leaves contents as they are.
    writeFile(m_root->filePath(QStringLiteral("sample/Урок/1.txt")), "\xea\xee\xf8\xea\xe0\r\n");
    const QString own = basefolder::ownFolder(m_places.home);

    QCOMPARE(basefolder::choose(m_places).folder, own);
    QCOMPARE(contents(own), contents(m_places.sample));
    // Velgo must be the only entry in home, hidden ones included, so nothing used while copying
    // may stay beside it.
    QCOMPARE(QDir(m_places.home).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("Velgo")});

    // The teacher's own changes and the pupils' results survive the next start.
    writeFile(QDir(own).filePath(QStringLiteral("menu.txt")), "Mine\r\n");
    writeFile(QDir(own).filePath(QStringLiteral("rezultat.txt")), "line\r\n");
    const basefolder::Choice again = basefolder::choose(m_places);
    QVERIFY2(again.error.isEmpty(), qPrintable(again.error));
    QCOMPARE(readFile(QDir(own).filePath(QStringLiteral("menu.txt"))), QByteArray("Mine\r\n"));
    QCOMPARE(readFile(QDir(own).filePath(QStringLiteral("rezultat.txt"))), QByteArray("line\r\n"));
}

// With the sample gone, the error names the sample folder and home stays empty, without even an
// empty Velgo folder in it.
void TestBaseFolder::noSampleLeavesNothingBehind()
{
    QVERIFY(QDir(m_places.sample).removeRecursively());
    const basefolder::Choice choice = basefolder::choose(m_places);
    QVERIFY2(choice.error.contains(m_places.sample), qPrintable(choice.error));
    QCOMPARE(QDir(m_places.home).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

QTEST_GUILESS_MAIN(TestBaseFolder)
#include "tst_basefolder.moc"
