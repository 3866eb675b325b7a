// Lessons from lists of words: files in both encodings with each separator, a byte-order mark,
// quoted fields, blank lines, the roles of the columns found and changed, 36 lines, characters the
// lesson files cannot hold, and sound and picture files named, present or not, on real files.
#include "teacher/editor/import/wordlist.h"

#include "lessonfixture.h"
#include "platform/codepage.h"
#include "platform/ioerror.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace edit;

// The test data tables hold their cells as variants, so the enum has to be known to Qt's meta-type
// system before addColumn and QFETCH can carry it.
Q_DECLARE_METATYPE(edit::ListEncoding)

namespace {

QByteArray cp1251(const QString &text)
{
    return codepage::toWindows1251(text);
}

// The two mark bytes are given with their length, and the text follows as raw 16-bit units: size()
// counts units, hence the doubling. They are copied in the host's byte order, which agrees with FF
// FE on a little-endian machine.
QByteArray utf16le(const QString &text)
{
    QByteArray bytes("\xFF\xFE", 2);
    bytes.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    return bytes;
}

// "line:answer" of each draft, and "/spoken" when it has a text of its own to speak.
QString summary(const QList<TaskDraft> &drafts)
{
    QStringList out;
    for (const TaskDraft &d : drafts)
        out.append(QStringLiteral("%1:%2%3").arg(d.line).arg(d.answer, d.spoken.isEmpty() ? QString() : QLatin1Char('/') + d.spoken));
    return out.join(QLatin1Char('|'));
}

// Joins the numeric values of all the draft's problems, so that one comparison checks both their
// kind and their count: an unexpected second problem adds a comma and a number, and the comparison
// fails.
QString kinds(const TaskDraft &draft)
{
    QStringList out;
    for (const DraftProblem &p : draft.problems)
        out.append(QString::number(int(p.kind)));
    return out.join(QLatin1Char(','));
}

} // namespace

// Qt Test runs initTestCase first, then the slots in the order declared, calling a slot ending in
// _data before the test of the same name to fill its table. Most tests hand bytes straight to the
// parser and then turn the list into drafts; only the ones about media and refused files go
// through readWordList.
class TestWordList : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void found_data();
    void found();
    void choiceOverridesWhatWasFound();
    void rolesGuessedAndChanged_data();
    void rolesGuessedAndChanged();
    void openQuoteKeepsTheRest();
    void capsTold_data();
    void capsTold();
    void lessonFull_data();
    void lessonFull();
    void unwritableCharacters_data();
    void unwritableCharacters();
    void mediaFiles();
    void pastedText();
    void fileRefused_data();
    void fileRefused();

private:
    // One folder for the whole run, deleted with the test object. It also serves as the folder
    // against which lists made from bytes look up the files they name, so whatever one test leaves
    // at its top level is visible to the others; the larger sets of files go into subfolders.
    QTemporaryDir m_tmp;
};

void TestWordList::initTestCase()
{
    // These two must exist before found() runs: its row with a column of file names expects every
    // draft to be importable, and a named sound that is not there makes a draft a MissingFile
    // problem.
    writeBytes(m_tmp.filePath(QStringLiteral("кошка.wav")), "RIFF");
    writeBytes(m_tmp.filePath(QStringLiteral("собака.wav")), "RIFF");
}

// Each row gives the raw bytes and what detection has to make of them without any hint. The loops
// make 4 separators × 3 line ends × 2 encodings = 24 rows; the rows after them each single out one
// rule.
void TestWordList::found_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<ListEncoding>("encoding");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<bool>("header");
    QTest::addColumn<QString>("drafts");

    // Each encoding with each separator and line end.
    const struct {
        const char *name;
        // A null character stands for a list of one column, as it does in WordList::separator.
        QChar separator;
    } separators[] = {{"tab", u'\t'}, {"semicolon", u';'}, {"comma", u','}, {"none", QChar()}};
    for (const auto &separator : separators) {
        for (const char *end : {"\r\n", "\n", "\r"}) {
            QString text;
            // The bar is only a placeholder, replaced below by the separator under test, so the
            // same two lines serve every combination.
            for (const char *line : {"ёж|Кто колется?", "щука|Кто в реке?"}) {
                QString fields = QString::fromUtf8(line);
                // With one column only the part before the bar is kept. Otherwise the replacement
                // below would put a null character, U+0000, where the bar was.
                if (separator.separator.isNull())
                    fields = fields.section(QLatin1Char('|'), 0, 0);
                text += fields.replace(QLatin1Char('|'), separator.separator) + QLatin1String(end);
            }
            const QString drafts = separator.separator.isNull() ? QStringLiteral("1:ёж|2:щука")
                                                                : QStringLiteral("1:ёж/Кто колется?|2:щука/Кто в реке?");
            const QString sep = separator.separator.isNull() ? QString() : QString(separator.separator);
            // Makes the line end printable for the row's name: "\r\n" first becomes "CR\n", then
            // "CRLF".
            const QByteArray endName = QByteArray(end).replace("\r", "CR").replace("\n", "LF");
            QTest::addRow("UTF-8, %s, %s", separator.name, endName.constData())
                << text.toUtf8() << ListEncoding::Utf8 << sep << false << drafts;
            QTest::addRow("Windows-1251, %s, %s", separator.name, endName.constData())
                << cp1251(text) << ListEncoding::Windows1251 << sep << false << drafts;
        }
    }
    QTest::newRow("UTF-8, tabs, CR LF")
        << QStringLiteral("кошка\tКто мяукает?\r\nсобака\tКто лает?\r\n").toUtf8() << ListEncoding::Utf8 << "\t" << false
        << "1:кошка/Кто мяукает?|2:собака/Кто лает?";
    // The mark is reported as an encoding of its own, and it must not stay in the text: the first
    // answer is expected as plain "кошка".
    QTest::newRow("UTF-8 with its mark, semicolons, LF")
        << QByteArray("\xEF\xBB\xBF") + QStringLiteral("кошка;мяу\nсобака;гав\n").toUtf8() << ListEncoding::Utf8WithMark
        << ";" << false << "1:кошка/мяу|2:собака/гав";
    QTest::newRow("Windows-1251, commas, CR LF")
        << cp1251(QStringLiteral("ёж,Кто колется?\r\nщука,Кто в реке?\r\n")) << ListEncoding::Windows1251 << "," << false
        << "1:ёж/Кто колется?|2:щука/Кто в реке?";
    QTest::newRow("Windows-1251, one column, CR alone")
        << cp1251(QStringLiteral("кошка\rсобака\r")) << ListEncoding::Windows1251 << "" << false << "1:кошка|2:собака";
    QTest::newRow("UTF-16 as spreadsheets save it")
        << utf16le(QStringLiteral("кошка\tмяу\r\nсобака\tгав\r\n")) << ListEncoding::Utf16 << "\t" << false
        << "1:кошка/мяу|2:собака/гав";
    // Counting by line ends: 1 and 2 are empty, 3 is "кошка", 4 holds two spaces, 5 is a lone CR
    // LF and 6 is "собака". The numbers of the drafts are therefore those the teacher sees in a
    // text editor.
    QTest::newRow("blank lines skipped, numbers kept")
        << QStringLiteral("\n\nкошка\n  \n\r\nсобака").toUtf8() << ListEncoding::Utf8 << "" << false << "3:кошка|6:собака";
    QTest::newRow("a line of empty fields is blank")
        << QStringLiteral("кошка;мяу\n;\n ; \nсобака;гав\n").toUtf8() << ListEncoding::Utf8 << ";" << false
        << "1:кошка/мяу|4:собака/гав";
    QTest::newRow("quoted: separators, doubled quotes, line breaks")
        << QStringLiteral("\"кот, рыжий\",\"Кто это?\r\nСкажи!\"\n\"\"\"Ёж\"\"\",\"колючий, серый\"\nмышь,пищит\n").toUtf8()
        << ListEncoding::Utf8 << "," << false << "1:кот, рыжий/Кто это?\nСкажи!|3:\"Ёж\"/колючий, серый|4:мышь/пищит";
    QTest::newRow("text after a closing quote kept, as spreadsheets do")
        << QStringLiteral("\"кот\" рыжий;мяу\nсобака;гав\n").toUtf8() << ListEncoding::Utf8 << ";" << false
        << "1:кот рыжий/мяу|2:собака/гав";
    // There is one tab in each line but two commas in the first and none in the second, so a plain
    // count of characters would pick the wrong separator.
    QTest::newRow("commas inside the spoken text do not win over tabs")
        << QStringLiteral("кошка\tМяу, мяу, мяу\nсобака\tГав\n").toUtf8() << ListEncoding::Utf8 << "\t" << false
        << "1:кошка/Мяу, мяу, мяу|2:собака/Гав";
    QTest::newRow("a comma in one line of many is no separator")
        << QStringLiteral("кошка\nсобака, пёс\nмышь\n").toUtf8() << ListEncoding::Utf8 << "" << false
        << "1:кошка|2:собака, пёс|3:мышь";
    QTest::newRow("header by the columns' names")
        << QStringLiteral("Слово;Текст для озвучивания\nкошка;мяу\n").toUtf8() << ListEncoding::Utf8 << ";" << true
        << "2:кошка/мяу";
    // No "/" is expected in the drafts: the second column has to be recognised as files, not taken
    // as text to speak. The sounds come from initTestCase.
    QTest::newRow("header above a column of file names")
        << QStringLiteral("Животные;Файлы\nкошка;кошка.wav\nсобака;собака.wav\n").toUtf8() << ListEncoding::Utf8 << ";"
        << true << "2:кошка|3:собака";
    QTest::newRow("one column: the word \"звук\" is an answer")
        << QStringLiteral("звук\nсвет\n").toUtf8() << ListEncoding::Utf8 << "" << false << "1:звук|2:свет";
    QTest::newRow("one column named plainly")
        << QStringLiteral("Слова\nзвук\nсвет\n").toUtf8() << ListEncoding::Utf8 << "" << true << "2:звук|3:свет";
    // After U+200E comes an ordinary space before "мяу". It has to go as well, so the invisible
    // mark may not shield it from the trimming.
    QTest::newRow("invisible formatting left out, spaces trimmed")
        << QStringLiteral("\u200Bкошка \u00A0;\u200E мяу\n").toUtf8() << ListEncoding::Utf8 << ";" << false << "1:кошка/мяу";
}

void TestWordList::found()
{
    QFETCH(QByteArray, bytes);
    QFETCH(ListEncoding, encoding);
    QFETCH(QString, separator);
    QFETCH(bool, header);
    QFETCH(QString, drafts);
    const WordList list = wordListFromBytes(bytes, m_tmp.path());
    QCOMPARE(list.encoding, encoding);
    // The table holds separators as strings, with an empty one for a list of one column, so a null
    // character is turned into an empty string before the comparison.
    QCOMPARE(QString(list.separator.isNull() ? QString() : QString(list.separator)), separator);
    QCOMPARE(list.header, header);
    QVERIFY(list.problems.isEmpty());
    const QList<TaskDraft> made = listDrafts(list);
    QCOMPARE(summary(made), drafts);
    // No row may produce a refused draft. This also catches stray characters or wrongly assigned
    // file columns that the summary does not show.
    QCOMPARE(importableCount(made), made.size());
}

void TestWordList::choiceOverridesWhatWasFound()
{
    // Pure ASCII reads as UTF-8 and Windows-1251 alike; Windows-1251 bytes forced to UTF-8 are
    // not Cyrillic any more, and the drafts say so instead of writing "?" into the lesson.
    const QByteArray bytes = cp1251(QStringLiteral("кошка;мяу\nсобака;гав\n"));
    const WordList asFound = wordListFromBytes(bytes, m_tmp.path());
    QCOMPARE(asFound.encoding, ListEncoding::Windows1251);
    // Both lines contain a semicolon, yet the list is expected to have one column: the null
    // character passed here is a choice of "no separator", not a request to look for one.
    const WordList forced = wordListFromBytes(bytes, m_tmp.path(), {ListEncoding::Utf8, QChar()});
    QCOMPARE(forced.encoding, ListEncoding::Utf8);
    QVERIFY(forced.separator.isNull());
    QCOMPARE(forced.columns, 1);
    const QList<TaskDraft> drafts = listDrafts(forced);
    // The Cyrillic bytes of Windows-1251 do not form valid UTF-8 here and decode to U+FFFD, which
    // a lesson cannot hold, so both drafts are refused.
    QCOMPARE(importableCount(drafts), 0);
    QVERIFY2(drafts.first().problems.first().reason.contains(QStringLiteral("(U+FFFD)")),
             qPrintable(drafts.first().problems.first().reason));
}

void TestWordList::rolesGuessedAndChanged_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("roles"); // found: A answer, S spoken, W sound, P picture, - ignored
    QTest::addColumn<QString>("changed");
    QTest::addColumn<QString>("answers"); // of the drafts under the changed roles

    // Swapping the first two letters makes the second column the answers, hence "мяу|гав" in place
    // of the words.
    QTest::newRow("answer, spoken, sound, picture")
        << "кошка;мяу;кошка.wav;кошка.png\nсобака;гав;собака.mp3;собака.jpg\n" << "ASWP" << "SAWP" << "мяу|гав";
    QTest::newRow("sound before the spoken text")
        << "кошка;кошка.wav;мяу\nсобака;собака.ogg;гав\n" << "AWS" << "AW-" << "кошка|собака";
    // Of three text columns the first becomes the answer, the next the spoken text, and the one
    // left over is ignored. The changed roles then take the answers from that ignored column.
    QTest::newRow("a picture column, then two texts")
        << "кошка;кошка.gif;мяу;кис\nсобака;собака.bmp;гав;шарик\n" << "APS-" << "-P-A" << "кис|шарик";
    // Both names belong to media columns, but a list needs answers, so the first column becomes
    // the answer even though it holds file names. The header line itself must not appear among the
    // answers.
    QTest::newRow("header names no answer column: the first is")
        << "Звук;Картинка\nкошка.wav;кошка.png\n" << "AP" << "AP" << "кошка.wav";
    QTest::newRow("header names put the answer second")
        << "Звук;Ответ;Картинка\nкошка.wav;кошка;кошка.png\n" << "WAP" << "WAP" << "кошка";
}

void TestWordList::rolesGuessedAndChanged()
{
    QFETCH(QString, text);
    QFETCH(QString, roles);
    QFETCH(QString, changed);
    QFETCH(QString, answers);
    // The position of a letter equals the numeric value of its ColumnRole, and the string is used
    // in both directions: role to letter for the roles found, letter to role for the changed ones.
    // Reordering the enum means reordering these letters.
    const QString letters = QStringLiteral("-ASWP");
    const WordList list = wordListFromBytes(text.toUtf8(), m_tmp.path());
    QString found;
    for (ColumnRole role : list.roles)
        found += letters.at(int(role));
    QCOMPARE(found, roles);

    QList<ColumnRole> chosen;
    for (QChar c : changed)
        chosen.append(ColumnRole(letters.indexOf(c)));
    QStringList made;
    // Answers are taken from every draft, importable or not, because the pictures these rows name
    // do not exist in the folder.
    for (const TaskDraft &d : listDrafts(list, chosen, list.header))
        made.append(d.answer);
    QCOMPARE(made.join(QLatin1Char('|')), answers);
}

void TestWordList::openQuoteKeepsTheRest()
{
    const WordList list = wordListFromBytes(QStringLiteral("кошка\n\"собака\nмышь\n").toUtf8(), m_tmp.path());
    QCOMPARE(list.problems.size(), 1);
    QCOMPARE(list.problems.first().kind, DraftProblemKind::OpenQuote);
    QCOMPARE(list.problems.first().line, 2);
    QCOMPARE(summary(listDrafts(list)), QStringLiteral("1:кошка|2:\"собака|3:мышь"));
}

void TestWordList::capsTold_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("problemLine"); // of the one problem told; 0: none

    QTest::newRow("a line of 20 columns") << "кошка;мяу\nсобака" + QString(";гав").repeated(19) + "\n" << 2 << 16 << 2;
    // The first line has 32 fields, but the 30 after "мяу" are empty. Cutting them at 16 loses
    // nothing, so no problem is told.
    QTest::newRow("empty columns past the cap are padding")
        << "кошка;мяу" + QString(";").repeated(30) + "\nсобака;гав\n" << 2 << 16 << 0;
    QTest::newRow("a million separators") << "кошка" + QString(";").repeated(1000000) + "x\n" << 1 << 16 << 1;
    // Three lines are too many, but a single problem is expected, at the first line left out.
    QTest::newRow("more lines than are read") << QString("слово\n").repeated(maxListLines + 3) << maxListLines << 1
                                              << maxListLines + 1;
}

void TestWordList::capsTold()
{
    QFETCH(QString, text);
    QFETCH(int, lines);
    QFETCH(int, columns);
    QFETCH(int, problemLine);
    QElapsedTimer timer;
    timer.start();
    const WordList list = wordListFromBytes(text.toUtf8(), m_tmp.path());
    QCOMPARE(list.lines.size(), lines);
    QCOMPARE(list.columns, columns);
    // At most one problem is expected for the whole list, however many fields or lines were
    // dropped.
    QCOMPARE(list.problems.size(), problemLine ? 1 : 0);
    if (problemLine) {
        QCOMPARE(list.problems.first().kind, DraftProblemKind::LeftOut);
        QCOMPARE(list.problems.first().line, problemLine);
    }
    QVERIFY2(timer.elapsed() < 2000, qPrintable(QStringLiteral("%1 ms").arg(timer.elapsed())));
}

void TestWordList::lessonFull_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("badLine"); // 0: none
    QTest::addColumn<int>("firstTask");
    QTest::addColumn<QList<int>>("tooMany"); // the lines refused for want of room

    QTest::newRow("35 fit") << 35 << 0 << 1 << QList<int>{};
    QTest::newRow("the 36th and later named") << 38 << 0 << 1 << QList<int>{36, 37, 38};
    QTest::newRow("a bad line leaves its place to the next") << 36 << 3 << 1 << QList<int>{};
    QTest::newRow("a lesson with 30 tasks takes five more") << 7 << 0 << 31 << QList<int>{6, 7};
}

void TestWordList::lessonFull()
{
    QFETCH(int, lines);
    QFETCH(int, badLine);
    QFETCH(int, firstTask);
    QFETCH(QList<int>, tooMany);
    QStringList text;
    // The Greek capital omega does not exist in Windows-1251, so the bad line is refused for its
    // characters and not for want of room.
    for (int n = 1; n <= lines; ++n)
        text.append(n == badLine ? QStringLiteral("Ωмега") : QStringLiteral("слово%1").arg(n));
    const WordList list = wordListFromBytes(text.join(QLatin1Char('\n')).toUtf8(), m_tmp.path());
    const QList<TaskDraft> drafts = listDrafts(list, list.roles, false, firstTask);
    QList<int> refused;
    // The number the next importable draft must carry. Only importable drafts advance it, which
    // proves that refused lines leave no gaps.
    int task = firstTask;
    for (const TaskDraft &d : drafts) {
        if (d.importable()) {
            QCOMPARE(d.task, task++);
        } else if (d.problems.first().kind == DraftProblemKind::TooMany) {
            // Appended before the check, which counts on the new size. With 35 tasks taken, task
            // stays at 36, so the first refused line must name 36 + 1 - 1 = 36, the second 37, the
            // third 38.
            refused.append(d.line);
            // The draft says which task it would have been.
            QVERIFY2(d.problems.first().reason.contains(QStringLiteral("%1-е").arg(task + refused.size() - 1)),
                     qPrintable(d.problems.first().reason));
        }
    }
    QCOMPARE(refused, tooMany);
    // The last number given out. For 7 lines starting at task 31 the sum is 7 + 30 = 37, cut to
    // 35.
    QCOMPARE(task - 1, std::min(35, lines - (badLine ? 1 : 0) + firstTask - 1));
}

void TestWordList::unwritableCharacters_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("reason");

    QTest::newRow("schwa in the answer") << "ə" << "В ответе знак «ə» (U+0259):";
    // The character takes two UTF-16 units. It has to be named once by its full code, not as two
    // halves.
    QTest::newRow("beyond the first plane") << "кот 😀" << "В ответе знак «😀» (U+1F600)";
    // The repeated "ŋ" is named once, in order of first appearance, and the wording changes to the
    // plural.
    QTest::newRow("several, each once") << "ŋaŋ ə" << "В ответе знаки «ŋ» (U+014B), «ə» (U+0259)";
    // This is the Greek letter chi, which looks like the Cyrillic "Х"; the code in the reason is
    // what tells them apart.
    QTest::newRow("in the spoken text") << "кошка;Χ" << "В тексте для озвучивания знак «Χ» (U+03A7)";
    QTest::newRow("a control character by its code") << QStringLiteral("ко\u0001т") << "В ответе знак с кодом U+0001:";
}

void TestWordList::unwritableCharacters()
{
    QFETCH(QString, line);
    QFETCH(QString, reason);
    // The line under test stands between two good ones, whose semicolons also set the separator.
    // It must be refused alone: the line after it becomes task 2.
    const QString text = QStringLiteral("собака;гав\n") + line + QStringLiteral("\nмышь;пи\n");
    const QList<TaskDraft> drafts = listDrafts(wordListFromBytes(text.toUtf8(), m_tmp.path()));
    QCOMPARE(drafts.size(), 3);
    QVERIFY(drafts.at(0).importable());
    QVERIFY(drafts.at(2).importable());
    QCOMPARE(drafts.at(2).task, 2);
    QCOMPARE(drafts.at(1).problems.size(), 1);
    QCOMPARE(drafts.at(1).problems.first().kind, DraftProblemKind::Unwritable);
    QCOMPARE(drafts.at(1).problems.first().line, 2);
    QVERIFY2(drafts.at(1).problems.first().reason.contains(reason), qPrintable(drafts.at(1).problems.first().reason));
}

void TestWordList::mediaFiles()
{
    const QString dir = m_tmp.filePath(QStringLiteral("media"));
    writeBytes(dir + QStringLiteral("/кошка.wav"), "RIFF");
    writeBytes(dir + QStringLiteral("/Звуки/Собака.WAV"), "RIFF");
    writeBytes(dir + QStringLiteral("/картинки/ёж.png"), "png");
    writeBytes(dir + QStringLiteral("/заметка.txt"), "text");
    // A folder whose name ends like a sound's, so the extension alone must not be enough to accept
    // it.
    QDir().mkpath(dir + QStringLiteral("/папка.wav"));
    // Opening a named pipe for reading normally waits for a writer, and there is none here; the
    // time limit below watches for that.
    QVERIFY(::mkfifo(QFile::encodeName(dir + QStringLiteral("/труба.wav")).constData(), 0600) == 0);
    // The teacher's own files outside the list's folder, named outright, by "..", through a link.
    const QString outside = m_tmp.filePath(QStringLiteral("учитель/фото.png"));
    writeBytes(outside, "png");
    QVERIFY(QFile::link(outside, dir + QStringLiteral("/ссылка.png")));
    const QString listFile = dir + QStringLiteral("/список.csv");
    // The columns are answer, spoken text, sound and picture. The first three lines are good, the
    // other eight each carry one fault, and the line of "лев" receives the full path of the
    // picture outside.
    writeBytes(listFile, cp1251(QStringLiteral("кошка;;кошка.wav;\r\n"
                                               "собака;;звуки\\собака.wav;\r\n"
                                               "ёж;;;картинки/ёж.png\r\n"
                                               "мышь;;мышь.wav;\r\n"
                                               "рыба;;заметка.txt;\r\n"
                                               "птица;;папка.wav;\r\n"
                                               "жук;;труба.wav;\r\n"
                                               "слон;;;слон.jpg\r\n"
                                               "лев;;;%1\r\n"
                                               "тигр;;;../учитель/фото.png\r\n"
                                               "волк;;;ссылка.png\r\n").arg(outside)));
    QElapsedTimer timer;
    timer.start();
    const WordList list = readWordList(listFile);
    QCOMPARE(list.file, listFile);
    QCOMPARE(list.folder, dir);
    // The roles are given outright, so the results do not depend on how a column of mixed, mostly
    // broken names would be guessed.
    const QList<TaskDraft> drafts =
        listDrafts(list, {ColumnRole::Answer, ColumnRole::Spoken, ColumnRole::Sound, ColumnRole::Picture}, false);
    QVERIFY2(timer.elapsed() < 2000, "a named pipe among the files held the reading up");
    QCOMPARE(drafts.size(), 11);
    QCOMPARE(drafts.at(0).soundFile, dir + QStringLiteral("/кошка.wav"));
    QVERIFY(drafts.at(0).importable());
    // Found in any letter case, through a backslash as lists made on Windows write it.
    QCOMPARE(drafts.at(1).soundFile, dir + QStringLiteral("/Звуки/Собака.WAV"));
    QVERIFY(drafts.at(1).importable());
    QCOMPARE(drafts.at(2).pictureFile, dir + QStringLiteral("/картинки/ёж.png"));
    QVERIFY(drafts.at(2).importable());

    const struct {
        DraftProblemKind kind;
        // What the reason must mention. For "../учитель/фото.png" it is the resolved path, the
        // same as for the file named in full; for the link it is the name written in the list.
        QString named;
    } expected[] = {
        {DraftProblemKind::MissingFile, dir + QStringLiteral("/мышь.wav")},
        {DraftProblemKind::WrongFileType, QStringLiteral("заметка.txt")},
        {DraftProblemKind::UnreadableFile, QStringLiteral("папка.wav")},
        {DraftProblemKind::UnreadableFile, QStringLiteral("труба.wav")},
        {DraftProblemKind::MissingFile, dir + QStringLiteral("/слон.jpg")},
        {DraftProblemKind::OutsideFolder, outside},
        {DraftProblemKind::OutsideFolder, outside},
        {DraftProblemKind::OutsideFolder, QStringLiteral("ссылка.png")},
    };
    for (int k = 0; k < 8; ++k) {
        const TaskDraft &d = drafts.at(3 + k);
        QCOMPARE(kinds(d), QString::number(int(expected[k].kind)));
        QCOMPARE(d.problems.first().line, 4 + k);
        QVERIFY2(d.problems.first().reason.contains(expected[k].named), qPrintable(d.problems.first().reason));
    }
    // A refused draft has task 0, while importable ones are numbered from 1.
    QCOMPARE(drafts.at(4).task, 0);
    QCOMPARE(drafts.at(2).task, 3);
}

void TestWordList::pastedText()
{
    writeBytes(m_tmp.filePath(QStringLiteral("кот.wav")), "RIFF");
    const QString text = QStringLiteral("кот\tМяу\t%1\nпёс\tГав\tпёс.wav\n").arg(m_tmp.filePath(QStringLiteral("кот.wav")));
    // Pasted text has no folder, so a sound is found only by its full path, and the limit to the
    // list's folder that mediaFiles checks does not refuse it. For the bare name "пёс.wav" the
    // reason has to mention the full path.
    const WordList list = wordListFromText(text, QString());
    QCOMPARE(list.encoding, ListEncoding::Pasted);
    QCOMPARE(list.separator, QChar(u'\t'));
    QCOMPARE(list.roles, (QList<ColumnRole>{ColumnRole::Answer, ColumnRole::Spoken, ColumnRole::Sound}));
    const QList<TaskDraft> drafts = listDrafts(list);
    QVERIFY(drafts.at(0).importable());
    QCOMPARE(drafts.at(1).problems.size(), 1);
    QCOMPARE(drafts.at(1).problems.first().kind, DraftProblemKind::MissingFile);
    QVERIFY2(drafts.at(1).problems.first().reason.contains(QStringLiteral("полный путь")),
             qPrintable(drafts.at(1).problems.first().reason));
}

void TestWordList::fileRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << "нет.txt" << "нет";
    QTest::newRow("a folder") << "папка" << "не файл";
    QTest::newRow("a named pipe") << "труба.txt" << "не файл";
    QTest::newRow("too large") << "большой.txt" << "больше 4 МБ";
    QTest::newRow("a link, as the base folder's files are never followed") << "ссылка.txt" << "ссылка";
}

void TestWordList::fileRefused()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    const QString dir = m_tmp.filePath(QStringLiteral("refused"));
    // The test runs once per row in the same temporary folder. The files are made on the first run
    // only, as a second mkfifo on an existing name would fail.
    if (!QFileInfo::exists(dir)) {
        QDir().mkpath(dir + QStringLiteral("/папка"));
        QVERIFY(::mkfifo(QFile::encodeName(dir + QStringLiteral("/труба.txt")).constData(), 0600) == 0);
        // One byte over the limit, the smallest size that must be refused.
        writeBytes(dir + QStringLiteral("/большой.txt"), QByteArray(maxListBytes + 1, 'a'));
        writeBytes(dir + QStringLiteral("/слова.txt"), "кошка\n");
        // The link points to a good list in the same folder, so the link itself is the only ground
        // for refusing it.
        QVERIFY(QFile::link(dir + QStringLiteral("/слова.txt"), dir + QStringLiteral("/ссылка.txt")));
    }
    QElapsedTimer timer;
    timer.start();
    try {
        readWordList(dir + QLatin1Char('/') + name);
        // Reached only when nothing was thrown, that is, when the file was accepted.
        QFAIL("read");
    } catch (const AppError &e) {
        QVERIFY2(e.message().contains(name), qPrintable(e.message()));
        QVERIFY2(e.message().contains(reason), qPrintable(e.message()));
    }
    // Applies to every row, but matters most for the pipe and the oversized file.
    QVERIFY(timer.elapsed() < 2000);
}

// Runs with a QCoreApplication, so no display is needed. The .moc file is included because the
// class with Q_OBJECT is defined in this source file, not in a header.
QTEST_GUILESS_MAIN(TestWordList)
#include "tst_wordlist.moc"
