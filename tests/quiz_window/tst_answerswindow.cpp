// The answers record through the real window: what the window tells the exercise (the menu line
// chosen, what became of each question's sound, a repeat, the window closed mid-way), and an
// answers file that cannot be written: the result line is written all the same, no error box,
// one line of standard error.
#include "windowfixture.h"

#include "lessonbase/answerrecord.h"
#include "platform/widgets/velgoapplication.h"

#include <QPushButton>
#include <QTemporaryFile>

#include <cstdio>
#include <unistd.h>

namespace {

// What is written on standard error from its making until text() is read.
class StderrCapture
{
public:
    StderrCapture()
    {
        m_file.open();
        std::fflush(stderr);
        m_saved = ::dup(2);
        ::dup2(m_file.handle(), 2);
    }
    ~StderrCapture() { restore(); }
    QByteArray text()
    {
        restore();
        QFile file(m_file.fileName());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    void restore()
    {
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        ::dup2(m_saved, 2);
        ::close(m_saved);
        m_saved = -1;
    }
    QTemporaryFile m_file;
    int m_saved = -1;
};

// A lesson of ten tasks shown and begun; every question asks task 4.
void begin(WindowFixture &f)
{
    writeLines(f.path("menu.txt"), {QStringLiteral("Урок")});
    writeLesson(f.base.path(), QStringLiteral("Урок"), 10);
    f.open();
    f.load(QStringLiteral("Алёна"));
    f.selectLesson(0);
    f.form->Button5Click();
    f.fakes.random.values = {4.5 / 11};
    f.form->BitBtn1Click();
}

void judge(WindowFixture &f, int cell)
{
    QString value;
    f.form->SG1GetEditText((cell - 1) % 5, (cell - 1) / 5, value);
}

QList<answers::Record> records(WindowFixture &f)
{
    QList<answers::Record> out;
    QFile file(answers::filePath(f.base.path()));
    if (!file.open(QIODevice::ReadOnly))
        return out;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (const std::optional<answers::Record> r = answers::parseRecord(line))
            out.append(*r);
    }
    return out;
}

QByteArrayList linesStartingWith(const QByteArray &text, const QByteArray &start)
{
    QByteArrayList out;
    for (const QByteArray &line : text.split('\n')) {
        if (line.startsWith(start))
            out << line;
    }
    return out;
}

} // namespace

class TestAnswersWindow : public QObject
{
    Q_OBJECT

private slots:
    void closedMidway();
    void unwritableAnswersFile_data();
    void unwritableAnswersFile();
};

void TestAnswersWindow::closedMidway()
{
    WindowFixture f;
    begin(f);
    f.fakes.sound.outcomes.insert(QDir(f.path(QStringLiteral("Урок"))).filePath(QStringLiteral("4.wav")),
                                  SoundOutcome::Missing);
    f.form->BitBtn2Click();
    judge(f, 4);
    f.form->Button4Click();
    f.form->BitBtn2Click();
    f.form->close();

    const QList<answers::Record> got = records(f);
    QCOMPARE(got.size(), 1);
    const answers::Record &r = got.first();
    QVERIFY(!r.finished);
    QCOMPARE(r.lessonEntry, QStringLiteral("Урок"));
    QCOMPARE(r.lessonFolder, QStringLiteral("Урок"));
    QCOMPARE(r.name, QStringLiteral("Алёна"));
    QCOMPARE(r.score, 20);
    QCOMPARE(r.questions.size(), 2);
    QCOMPARE(r.questions.at(0).choices.size(), 1);
    QVERIFY(r.questions.at(0).choices.first().right);
    QVERIFY(r.questions.at(0).heart);
    QCOMPARE(r.questions.at(0).repeats, 1);
    QCOMPARE(r.questions.at(0).sound, answers::SoundState::Missing);
    QVERIFY(!QFile::exists(f.path("rezultat.txt")));
}

void TestAnswersWindow::unwritableAnswersFile_data()
{
    QTest::addColumn<QString>("link"); // otvety.jsonl a link to this; empty: a folder of that name
    QTest::newRow("a folder in its place") << QString();
    QTest::newRow("a link into a folder that is not there") << QStringLiteral("gone/otvety.jsonl");
}

void TestAnswersWindow::unwritableAnswersFile()
{
    QFETCH(QString, link);
    WindowFixture f;
    if (link.isEmpty())
        QVERIFY(QDir(f.base.path()).mkdir(QStringLiteral("otvety.jsonl")));
    else
        QVERIFY(QFile::link(f.path(link), f.path("otvety.jsonl")));
    begin(f);
    for (int q = 1; q <= 10; ++q)
        f.form->BitBtn2Click();

    StderrCapture err;
    const QString box = f.errorBoxOf([&] { f.form->BitBtn2Click(); });
    const bool ended = f.form->Button7->isVisible();
    f.form->close(); // no second attempt when the window closes
    const QByteArray told = err.text();

    QCOMPARE(box, QString());
    QVERIFY(ended);
    QFile results(f.path("rezultat.txt"));
    QVERIFY(results.open(QIODevice::ReadOnly));
    QVERIFY2(textfile::decode(results.readAll()).endsWith(QStringLiteral(",Алёна-0  баллов.\r\n")), "no result line");
    const QByteArrayList lines = linesStartingWith(told, "answers: ");
    QVERIFY2(lines.size() == 1, told.constData());
    QVERIFY2(lines.first().contains("otvety.jsonl"), told.constData());
}

int main(int argc, char *argv[])
{
    VelgoApplication app(argc, argv);
    VelgoApplication::setTitle(QStringLiteral("Velgo"));
    TestAnswersWindow test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_answerswindow.moc"
