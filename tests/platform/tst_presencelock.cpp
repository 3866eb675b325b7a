// The presence lock on real files: announcements seen and counted by a claim, a claim keeping
// newcomers waiting, ranges kept apart, another program's presence ending with it however it
// ends, and a lock file whose name someone else has taken. Open-file-description locks conflict
// between two opens in one process, so one process can play both sides.
#include "platform/presencelock.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using namespace presence;

class TestPresenceLock : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void announcementsCounted_data();
    void announcementsCounted();
    void claimKeepsNewcomersWaiting();
    void rangesKeptApart();
    void otherProgramsSeen();
    void nameTakenBySomethingElse_data();
    void nameTakenBySomethingElse();
    void madeWithTheFolderAccess();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_lock;
};

namespace {
const Range lesson{640};

// Starts the helper program; returns once it has said what it holds.
std::unique_ptr<QProcess> holder(const QString &mode, const QString &lockFile, Range range, QByteArray *said)
{
    auto process = std::make_unique<QProcess>();
    process->start(QStringLiteral(HOLDER), {mode, lockFile, QString::number(range.start)});
    if (process->waitForReadyRead(10000))
        *said = process->readLine().trimmed();
    return process;
}
} // namespace

void TestPresenceLock::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_lock = m_dir->filePath(QStringLiteral(".zanyatiya.lock"));
}

void TestPresenceLock::announcementsCounted_data()
{
    QTest::addColumn<int>("seats");
    QTest::addColumn<int>("quizzes");
    QTest::addColumn<int>("counted");
    QTest::newRow("nobody") << 64 << 0 << 0;
    QTest::newRow("one") << 64 << 1 << 1;
    QTest::newRow("three") << 64 << 3 << 3;
    // the last seat is shared: the count says at least
    QTest::newRow("more than seats") << 4 << 6 << 4;
}

// Each quiz sits on a seat of its own, so the claim refused says how many there are; once they
// have gone the claim holds.
void TestPresenceLock::announcementsCounted()
{
    QFETCH(int, seats);
    QFETCH(int, quizzes);
    QFETCH(int, counted);
    const Range range{lesson.start, seats};
    std::vector<Announcement> present;
    for (int i = 0; i < quizzes; ++i) {
        present.push_back(announce(m_lock, range, 0));
        QVERIFY(present.back().held());
    }
    {
        const Claim refused = claim(m_lock, range);
        QCOMPARE(refused.free(), quizzes == 0);
        QCOMPARE(refused.held(), quizzes == 0);
        QCOMPARE(refused.others().present, counted);
        QVERIFY(!refused.others().claimed);
    }
    present.clear();
    const Claim after = claim(m_lock, range);
    QVERIFY(after.free());
    QVERIFY(after.held());
}

// While a claim holds the range a quiz about to announce itself waits; it gives up unannounced
// when its wait runs out, and is announced as soon as the claim ends within it. A second
// changer is refused and told that someone changes it.
void TestPresenceLock::claimKeepsNewcomersWaiting()
{
    auto held = std::make_unique<Claim>(claim(m_lock, lesson));
    QVERIFY(held->held());
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!announce(m_lock, lesson, 150).held());
    QVERIFY(clock.elapsed() >= 150);
    const Claim second = claim(m_lock, lesson);
    QVERIFY(!second.free());
    QVERIFY(second.others().claimed);
    QCOMPARE(second.others().present, 0);

    bool announced = false;
    qint64 waited = 0;
    std::thread quiz([&] {
        QElapsedTimer t;
        t.start();
        announced = announce(m_lock, lesson, 5000).held();
        waited = t.elapsed();
    });
    QTest::qSleep(300);
    held.reset();
    quiz.join();
    QVERIFY(announced);
    QVERIFY2(waited >= 250 && waited < 3000, qPrintable(QString::number(waited)));
}

void TestPresenceLock::rangesKeptApart()
{
    const Range other{lesson.start + lesson.seats};
    const Announcement here = announce(m_lock, lesson, 0);
    QVERIFY(here.held());
    const Claim there = claim(m_lock, other);
    QVERIFY(there.held());
    QVERIFY(!claim(m_lock, lesson).free());
    QVERIFY(announce(m_lock, Range{other.start + other.seats}, 0).held());
    QVERIFY(anyonePresent(m_lock));
}

// Another program's announcement is seen, and ends when the program is killed; another
// program's claim keeps this one waiting until it ends.
void TestPresenceLock::otherProgramsSeen()
{
    QByteArray said;
    auto quiz = holder(QStringLiteral("announce"), m_lock, lesson, &said);
    QCOMPARE(said, QByteArray("held"));
    {
        const Claim refused = claim(m_lock, lesson);
        QVERIFY(!refused.free());
        QCOMPARE(refused.others().present, 1);
    }
    quiz->kill();
    QVERIFY(quiz->waitForFinished(5000));
    QVERIFY(claim(m_lock, lesson).held());

    auto editor = holder(QStringLiteral("claim"), m_lock, lesson, &said);
    QCOMPARE(said, QByteArray("held"));
    QVERIFY(!announce(m_lock, lesson, 100).held());
    editor->closeWriteChannel();
    QVERIFY(editor->waitForFinished(5000));
    const Announcement after = announce(m_lock, lesson, 1000);
    QVERIFY(after.held());
    auto late = holder(QStringLiteral("claim"), m_lock, lesson, &said);
    QCOMPARE(said, QByteArray("taken 1"));
    late->closeWriteChannel();
    QVERIFY(late->waitForFinished(5000));
}

// The base folder is every pupil's to write: a link in the lock file's place is not followed
// (the file it names gets no lock and stays as it was), a pipe does not hold the program up,
// and a folder is no lock file. Nobody is announced, and the claim sees nobody.
void TestPresenceLock::nameTakenBySomethingElse_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("link") << QStringLiteral("link");
    QTest::newRow("pipe") << QStringLiteral("pipe");
    QTest::newRow("folder") << QStringLiteral("folder");
}

void TestPresenceLock::nameTakenBySomethingElse()
{
    QFETCH(QString, kind);
    const QString target = m_dir->filePath(QStringLiteral("teacher.txt"));
    {
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("notes");
    }
    const QByteArray name = QFile::encodeName(m_lock);
    if (kind == QLatin1String("link"))
        QCOMPARE(::symlink(QFile::encodeName(target).constData(), name.constData()), 0);
    else if (kind == QLatin1String("pipe"))
        QCOMPARE(::mkfifo(name.constData(), 0666), 0);
    else
        QVERIFY(QDir().mkdir(m_lock));

    QElapsedTimer clock;
    clock.start();
    QVERIFY(!announce(m_lock, lesson, 1000).held());
    const Claim seen = claim(m_lock, lesson);
    QVERIFY(seen.free());
    QVERIFY(!seen.held());
    QVERIFY(clock.elapsed() < 500);
    QVERIFY(!anyonePresent(target));
    QFile file(target);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("notes"));
}

// Made by whichever account comes first, the lock file is readable and writable by the others
// the folder lets in, whatever that account's umask.
void TestPresenceLock::madeWithTheFolderAccess()
{
    QCOMPARE(::chmod(QFile::encodeName(m_dir->path()).constData(), 02775), 0);
    const mode_t before = ::umask(077);
    const Announcement here = announce(m_lock, lesson, 0);
    ::umask(before);
    QVERIFY(here.held());
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(m_lock).constData(), &st), 0);
    QCOMPARE(int(st.st_mode & 07777), 0664);
    QCOMPARE(st.st_size, 0);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral(".zanyatiya.lock")});
}

QTEST_GUILESS_MAIN(TestPresenceLock)
#include "tst_presencelock.moc"
