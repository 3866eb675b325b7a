// Lessons from KVTML 2 vocabulary files written here: one and several lessons, nested lessons,
// with and without sounds and pictures (relative paths, file: URLs), the languages chosen, other
// encodings; and hostile files (entities that swell or reach out, huge values, many attributes,
// deep nesting, too many entries), each refused with its reason within a bounded time.
#include "teacher/editor/import/kvtml.h"

#include "lessonfixture.h"
#include "platform/codepage.h"
#include "platform/ioerror.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace edit;

namespace {

// The raw string starts with the XML declaration because nothing may stand before it. The kvtml
// element is left open for document() to fill and close. The document type names an outside DTD
// but declares nothing itself, and such a file must be accepted, unlike the rows in
// hostileRefused_data() that carry declarations of their own.
const char *const head = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE kvtml PUBLIC "kvtml2.dtd" "http://edu.kde.org/kvtml/kvtml2.dtd">
<kvtml version="2.0">
  <information>
    <generator>velgo tests</generator>
    <title>Животные</title>
  </information>
  <identifiers>
    <identifier id="0">
      <name>English</name>
      <locale>en</locale>
    </identifier>
    <identifier id="1">
      <name>Русский</name>
      <locale>ru</locale>
    </identifier>
  </identifiers>
)";

// An entry with an English and a Russian translation; `extraEn`/`extraRu` go inside them.
QString entry(int id, const QString &en, const QString &ru, const QString &extraEn = {}, const QString &extraRu = {})
{
    // The id is filled in first and the four texts together in one call, so a percent sign inside
    // a text is not taken for a place marker. media() needs this: its encoded URL contains pieces
    // such as %9A, which a further arg() call would read as marker 9. The texts go in unescaped,
    // which lets the extras be markup.
    return QStringLiteral("    <entry id=\"%1\">\n"
                          "      <translation id=\"0\"><text>%2</text>%4</translation>\n"
                          "      <translation id=\"1\"><text>%3</text>%5</translation>\n"
                          "    </entry>\n")
        .arg(id)
        .arg(en, ru, extraEn, extraRu);
}

// Ids 0 to 3 in this order; the expected strings of lessons() and languagesChosen() rely on both
// the ids and the order.
const QString fourWords = entry(0, QStringLiteral("cat"), QStringLiteral("кошка"))
                          + entry(1, QStringLiteral("dog"), QStringLiteral("собака"))
                          + entry(2, QStringLiteral("cow"), QStringLiteral("корова"))
                          + entry(3, QStringLiteral("wolf"), QStringLiteral("волк"));

// Puts the entries, and the lessons if there are some, behind the head and encodes the result as
// UTF-8, as the head declares. With no lessons the lessons element is left out altogether rather
// than written empty.
QByteArray document(const QString &entries, const QString &lessons = {})
{
    QString text = QString::fromUtf8(head) + QStringLiteral("  <entries>\n") + entries + QStringLiteral("  </entries>\n");
    if (!lessons.isEmpty())
        text += QStringLiteral("  <lessons>\n") + lessons + QStringLiteral("  </lessons>\n");
    return (text + QStringLiteral("</kvtml>\n")).toUtf8();
}

// Writes every lesson as its path and its number of entries, in the order of v.lessons, so one
// string comparison checks nesting, order and counts together.
QString lessonsFound(const Vocabulary &v)
{
    QStringList out;
    for (int l = 0; l < v.lessons.size(); ++l)
        out.append(QStringLiteral("%1 (%2)").arg(v.lessonPath(l)).arg(v.lessonEntries(l).size()));
    return out.join(QLatin1Char('|'));
}

// Joins the answers with a bar and adds the spoken word after a slash only where the draft has
// one. Blank drafts still leave their separators: four of them give "|||".
QString summary(const QList<TaskDraft> &drafts)
{
    QStringList out;
    for (const TaskDraft &d : drafts)
        out.append(d.answer + (d.spoken.isEmpty() ? QString() : QLatin1Char('/') + d.spoken));
    return out.join(QLatin1Char('|'));
}

// Reserves the whole size first, since the hostile documents repeat a piece up to 200000 times and
// building them should not need repeated growing.
QByteArray repeated(const QByteArray &piece, int times)
{
    QByteArray out;
    out.reserve(piece.size() * times);
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

} // namespace

// The expected results are compared as short strings made by lessonsFound() and summary(). Most
// tests parse bytes held in memory; only media() and fileTooLarge() go through real files and
// readVocabulary().
class TestKvtml : public QObject
{
    Q_OBJECT

private slots:
    void lessons_data();
    void lessons();
    void languagesChosen_data();
    void languagesChosen();
    void elementsOutOfPlaceMeanNothing();
    void media();
    void otherEncodings_data();
    void otherEncodings();
    void hostileRefused_data();
    void hostileRefused();
    void atTheCapsAccepted();
    void fileTooLarge();

private:
    // One folder serves the whole run and is not emptied between tests, so the tests that write
    // files must keep to different names.
    QTemporaryDir m_tmp;
};

void TestKvtml::lessons_data()
{
    QTest::addColumn<QString>("lessons");
    QTest::addColumn<QString>("found");
    QTest::addColumn<int>("unknown");

    QTest::newRow("no lessons") << QString() << "" << 0;
    QTest::newRow("one lesson")
        << "<container><name>Домашние</name><inpractice>true</inpractice><entry id=\"0\"/><entry id=\"1\"/></container>"
        << "Домашние (2)" << 0;
    QTest::newRow("several lessons")
        << "<container><name>Домашние</name><entry id=\"0\"/><entry id=\"1\"/><entry id=\"2\"/></container>"
           "<container><name>Дикие</name><entry id=\"3\"/></container>"
        << "Домашние (3)|Дикие (1)" << 0;
    // A lesson counts its own entries and those nested below it, each once. Животные has 0, then 1
    // and 2 through Домашние, then 3 and again 0 through Дикие, and 3 once more through Лесные:
    // four different entries. Дикие has 3 and 0, with the 3 from Лесные not counted again, so two.
    QTest::newRow("nested lessons, each entry once")
        << "<container><name>Животные</name><entry id=\"0\"/>"
           "  <container><name>Домашние</name><entry id=\"1\"/><entry id=\"2\"/></container>"
           "  <container><name>Дикие</name><entry id=\"3\"/><entry id=\"0\"/>"
           "    <container><name>Лесные</name><entry id=\"3\"/></container>"
           "  </container>"
           "</container>"
           "<container><name>Все сразу</name><entry id=\"2\"/></container>"
        << "Животные (4)|Животные / Домашние (2)|Животные / Дикие (2)|Животные / Дикие / Лесные (1)|Все сразу (1)" << 0;
    // Entry 1 is named twice and counts once. There is no entry 9, so it adds nothing to the
    // lesson and is counted as one unknown reference.
    QTest::newRow("an id named twice or naming nothing")
        << "<container><name>Урок</name><entry id=\"1\"/><entry id=\"1\"/><entry id=\"9\"/></container>" << "Урок (1)" << 1;
}

void TestKvtml::lessons()
{
    QFETCH(QString, lessons);
    QFETCH(QString, found);
    QFETCH(int, unknown);
    const Vocabulary v = parseVocabulary(document(fourWords, lessons), m_tmp.path(), QStringLiteral("слова.kvtml"));
    QCOMPARE(v.title, QStringLiteral("Животные"));
    QCOMPARE(v.languages.size(), 2);
    QCOMPARE(v.languages.at(1).name, QStringLiteral("Русский"));
    QCOMPARE(v.languages.at(1).locale, QStringLiteral("ru"));
    QCOMPARE(v.entries.size(), 4);
    QCOMPARE(lessonsFound(v), found);
    QCOMPARE(v.unknownReferences, unknown);
    // Lesson -1 stands for the whole vocabulary, including entries that no lesson names, so it
    // gives 4 in every row.
    QCOMPARE(v.lessonEntries(-1).size(), 4);
}

void TestKvtml::languagesChosen_data()
{
    QTest::addColumn<int>("lesson");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("spoken");
    QTest::addColumn<QString>("drafts");

    // Languages are given by their identifier ids: "1" is Russian and "0" English. An empty spoken
    // language means the same one as shown, and the spoken word then stays empty.
    QTest::newRow("Russian, spoken as shown") << -1 << "1" << "" << "кошка|собака|корова|волк";
    QTest::newRow("Russian, the same language named") << -1 << "1" << "1" << "кошка|собака|корова|волк";
    QTest::newRow("Russian shown, English spoken") << -1 << "1" << "0" << "кошка/cat|собака/dog|корова/cow|волк/wolf";
    // Lesson 1 is the nested Ферма with entries 1 and 2; the entries of the lesson around it must
    // not come along.
    QTest::newRow("one lesson of nested ones") << 1 << "1" << "0" << "собака/dog|корова/cow";
    // Lesson 0 reaches all four entries, two of them through the nested lesson. Each still gives a
    // draft, though a blank one, so the teacher's list keeps its length.
    QTest::newRow("a language no entry has") << 0 << "7" << "" << "|||";
}

void TestKvtml::languagesChosen()
{
    QFETCH(int, lesson);
    QFETCH(QString, answer);
    QFETCH(QString, spoken);
    QFETCH(QString, drafts);
    const QString lessons = QStringLiteral("<container><name>Все</name><entry id=\"0\"/><entry id=\"3\"/>"
                                           "<container><name>Ферма</name><entry id=\"1\"/><entry id=\"2\"/></container>"
                                           "</container>");
    const Vocabulary v = parseVocabulary(document(fourWords, lessons), m_tmp.path(), QStringLiteral("слова.kvtml"));
    // The suggestion depends on the vocabulary alone, so it is the Russian id in every row,
    // whatever languages the row then chooses.
    QCOMPARE(suggestedAnswerLanguage(v), QStringLiteral("1"));
    const QList<TaskDraft> made = vocabularyDrafts(v, lesson, answer, spoken);
    QCOMPARE(summary(made), drafts);
    for (const TaskDraft &d : made) {
        QVERIFY(d.line > 0);
        // There are no sounds or pictures here, so only a missing answer can keep a draft from
        // being imported.
        QCOMPARE(d.importable(), !d.answer.isEmpty());
    }
}

void TestKvtml::elementsOutOfPlaceMeanNothing()
{
    // The misspelt element and the entry inside a comment must both be passed over, leaving the
    // single real entry 0.
    const QString entries = QStringLiteral("<entri id=\"5\"><translation id=\"0\"><text>ghost</text></translation></entri>")
                            + entry(0, QStringLiteral("cat"), QStringLiteral("кошка"))
                            + QStringLiteral("<comment><entry id=\"6\"/></comment>");
    // A container counts as a lesson only directly inside lessons or another container. This one
    // sits in inpractice, so neither it nor its entry may show up, and Урок has 0 entries. A
    // parser that went by element names alone would find two lessons.
    const QString lessons = QStringLiteral("<container><name>Урок</name><inpractice><container><name>Тень</name>"
                                           "<entry id=\"0\"/></container></inpractice></container>");
    const Vocabulary v = parseVocabulary(document(entries, lessons), m_tmp.path(), QStringLiteral("слова.kvtml"));
    QCOMPARE(v.entries.size(), 1);
    QCOMPARE(v.entries.first().id, QStringLiteral("0"));
    QCOMPARE(lessonsFound(v), QStringLiteral("Урок (0)"));
}

// Each entry is a case of its own: cat has plain relative paths, dog a full file URL and a name in
// the wrong letter case, cow a sound that does not exist, and wolf nothing at all.
void TestKvtml::media()
{
    const QString dir = m_tmp.filePath(QStringLiteral("словарь"));
    writeBytes(dir + QStringLiteral("/sounds/cat.wav"), "RIFF");
    writeBytes(dir + QStringLiteral("/Картинки/кошка.png"), "png");
    writeBytes(dir + QStringLiteral("/Картинки/Собака.PNG"), "png");
    writeBytes(dir + QStringLiteral("/dog.ogg"), "OggS");
    // Fully encoded, the Cyrillic letters become percent sequences, so the reader has to decode
    // them before it looks for the file.
    const QString dogUrl = QUrl::fromLocalFile(dir + QStringLiteral("/Картинки/Собака.PNG")).toString(QUrl::FullyEncoded);
    const QString entries =
        entry(0, QStringLiteral("cat"), QStringLiteral("кошка"), QStringLiteral("<sound>sounds/cat.wav</sound>"),
              QStringLiteral("<image>file:Картинки/кошка.png</image>"))
        + entry(1, QStringLiteral("dog"), QStringLiteral("собака"),
                QStringLiteral("<image>%1</image><sound>DOG.OGG</sound>").arg(dogUrl))
        + entry(2, QStringLiteral("cow"), QStringLiteral("корова"), QStringLiteral("<sound>нет.wav</sound>"))
        + entry(3, QStringLiteral("wolf"), QStringLiteral("волк"));
    writeBytes(dir + QStringLiteral("/слова.kvtml"), document(entries));
    const Vocabulary v = readVocabulary(dir + QStringLiteral("/слова.kvtml"));
    // Relative names are resolved against the folder of the vocabulary file, and the entries hold
    // full paths from then on.
    QCOMPARE(v.folder, dir);
    QCOMPARE(v.entries.at(0).words.value(QStringLiteral("0")).soundFile, dir + QStringLiteral("/sounds/cat.wav"));
    QCOMPARE(v.entries.at(0).words.value(QStringLiteral("1")).pictureFile, dir + QStringLiteral("/Картинки/кошка.png"));

    // Shown in Russian, spoken in English: the English sound; the picture of whichever has one.
    const QList<TaskDraft> drafts = vocabularyDrafts(v, -1, QStringLiteral("1"), QStringLiteral("0"));
    QCOMPARE(drafts.size(), 4);
    QCOMPARE(drafts.at(0).soundFile, dir + QStringLiteral("/sounds/cat.wav"));
    QCOMPARE(drafts.at(0).pictureFile, dir + QStringLiteral("/Картинки/кошка.png"));
    QVERIFY(drafts.at(0).importable());
    QCOMPARE(drafts.at(1).pictureFile, dir + QStringLiteral("/Картинки/Собака.PNG"));
    QCOMPARE(drafts.at(1).soundFile, dir + QStringLiteral("/dog.ogg")); // found in any letter case
    QVERIFY(drafts.at(1).importable());
    // The missing sound is reported once, with its kind, the line of the entry and the full path
    // that was looked for, so the teacher can find both the place and the file.
    QCOMPARE(drafts.at(2).problems.size(), 1);
    QCOMPARE(drafts.at(2).problems.first().kind, DraftProblemKind::MissingFile);
    QCOMPARE(drafts.at(2).problems.first().line, v.entries.at(2).line);
    QVERIFY(drafts.at(2).problems.first().reason.contains(dir + QStringLiteral("/нет.wav")));
    QVERIFY(drafts.at(3).soundFile.isEmpty() && drafts.at(3).pictureFile.isEmpty());
    QVERIFY(drafts.at(3).importable());
    // Tasks are numbered from 0 in the order of the drafts, so the fourth draft is task 3.
    QCOMPARE(drafts.at(3).task, 3);
    // The spoken word comes first in the task's lines, then the answer.
    QCOMPARE(drafts.at(3).taskLines(), (QStringList{QStringLiteral("wolf"), QStringLiteral("волк")}));

    // Shown and spoken in Russian: the Russian translations have no sound of their own.
    const QList<TaskDraft> russian = vocabularyDrafts(v, -1, QStringLiteral("1"));
    QVERIFY(russian.at(0).soundFile.isEmpty());
    // The picture comes from the English translation although English was not chosen: a picture
    // belongs to the word in any language, a sound only to its own.
    QCOMPARE(russian.at(1).pictureFile, dir + QStringLiteral("/Картинки/Собака.PNG"));
    // The cow's missing sound is English, so with Russian spoken it is no problem and all four
    // drafts can be imported.
    QCOMPARE(importableCount(russian), 4);
}

void TestKvtml::otherEncodings_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The letter ё lies apart from the run а to я in Windows-1251, so it also shows up a decoder
    // that only shifts codes.
    const QString body = QStringLiteral("<kvtml version=\"2.0\"><identifiers><identifier id=\"0\"><name>Русский</name>"
                                        "</identifier></identifiers><entries><entry id=\"0\"><translation id=\"0\">"
                                        "<text>ёжик</text></translation></entry></entries></kvtml>");
    // FF FE is the little-endian mark. The text after it is QString's own memory, two bytes for
    // each code unit, which matches the mark on a little-endian machine.
    QByteArray utf16("\xFF\xFE", 2);
    const QString declared = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>") + body;
    utf16.append(reinterpret_cast<const char *>(declared.utf16()), declared.size() * 2);
    QTest::newRow("UTF-16 with its mark") << utf16;
    // There is no mark here, so the encoding named in the declaration is the only clue to how the
    // bytes are read.
    QTest::newRow("Windows-1251 declared")
        << "<?xml version=\"1.0\" encoding=\"windows-1251\"?>" + codepage::toWindows1251(body);
}

void TestKvtml::otherEncodings()
{
    QFETCH(QByteArray, bytes);
    const Vocabulary v = parseVocabulary(bytes, m_tmp.path(), QStringLiteral("слова.kvtml"));
    QCOMPARE(v.entries.size(), 1);
    QCOMPARE(v.entries.first().words.value(QStringLiteral("0")).text, QStringLiteral("ёжик"));
}

void TestKvtml::hostileRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");

    // Each entity stands for ten of the one before: lol1 for ten lol, lol2 for ten lol1, and so
    // on. Expanded, &lol9; would be a thousand million times "lol", about 3 GB of text from a file
    // of less than a kilobyte.
    QByteArray laughs = "<?xml version=\"1.0\"?>\n<!DOCTYPE kvtml [\n <!ENTITY lol \"lol\">\n";
    for (int level = 1; level < 10; ++level)
        laughs += " <!ENTITY lol" + QByteArray::number(level) + " \""
                  + repeated("&lol" + (level > 1 ? QByteArray::number(level - 1) : QByteArray()) + ';', 10) + "\">\n";
    laughs += "]>\n<kvtml version=\"2.0\"><entries><entry id=\"0\"><translation id=\"0\"><text>&lol9;</text>"
              "</translation></entry></entries></kvtml>\n";
    QTest::newRow("billion laughs") << laughs << "есть свои объявления";
    // The expected reason is the declaration itself, so the file is refused before the entity is
    // looked up and the path behind it is opened.
    QTest::newRow("external entity")
        << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE kvtml [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
                      "<kvtml version=\"2.0\"><information><title>&x;</title></information></kvtml>")
        << "есть свои объявления";
    // The entity is used inside the declarations and the document itself is empty, so a check made
    // only on the content would miss it.
    QTest::newRow("parameter entity")
        << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE kvtml [<!ENTITY % p SYSTEM \"http://example.org/x.dtd\"> %p;]>"
                      "<kvtml version=\"2.0\"/>")
        << "есть свои объявления";
    // If the defaults were applied, 100000 of them on each of 100000 entries would make ten
    // thousand million attributes. The refusal must therefore come before the first entry is read.
    QTest::newRow("attribute defaults added to every element")
        << "<?xml version=\"1.0\"?><!DOCTYPE kvtml [<!ATTLIST entry" + [] {
               QByteArray out;
               for (int i = 0; i < 100000; ++i)
                   out += " a" + QByteArray::number(i) + " CDATA 'x'";
               return out;
           }() + ">]><kvtml version=\"2.0\"><entries>" + repeated("<entry/>", 100000) + "</entries></kvtml>"
        << "есть свои объявления";
    // This document type only points to a DTD and declares nothing, so it passes the check of the
    // rows above. The DTD is not read, the entity stays unknown, and the message names it.
    QTest::newRow("an entity the document type does not declare")
        << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE kvtml SYSTEM \"kvtml2.dtd\"><kvtml version=\"2.0\">"
                      "<information><title>caf&eacute;</title></information></kvtml>")
        << "неизвестную сущность «&eacute;»";
    // Eight megabytes are below the 16 MB at which fileTooLarge() expects a refusal, so this one
    // must come from the limit on an attribute value.
    QTest::newRow("huge attribute value")
        << "<kvtml version=\"2.0\"><entries><entry id=\"" + QByteArray(8 * 1024 * 1024, 'x') + "\"/></entries></kvtml>"
        << "значение атрибута длиннее";
    // The names a0 to a99999 all differ, because a repeated attribute would be refused as a markup
    // error instead.
    QTest::newRow("an element of a hundred thousand attributes")
        << "<kvtml version=\"2.0\"><entries><entry" + [] {
               QByteArray out;
               for (int i = 0; i < 100000; ++i)
                   out += " a" + QByteArray::number(i) + "=''";
               return out;
           }() + "/></entries></kvtml>"
        << "атрибутами";
    // The containers are never closed, so reading on to the end tag of lessons would give a markup
    // error. The expected reason shows that reading stops as soon as the depth passes 64.
    QTest::newRow("deep nesting")
        << "<kvtml version=\"2.0\"><lessons>" + repeated("<container>", 200000) + "</lessons></kvtml>"
        << "глубже 64 уровней";
    QTest::newRow("huge text")
        << "<kvtml version=\"2.0\"><entries><entry id=\"0\"><translation id=\"0\"><text>" + QByteArray(4 * 1024 * 1024, 'a')
               + "</text></translation></entry></entries></kvtml>"
        << "текст длиннее";
    // No piece is longer than four characters, but 20000 times eight make 160000. The limit has to
    // be kept on the sum of the pieces, not on each one.
    QTest::newRow("huge text in pieces")
        << "<kvtml version=\"2.0\"><information><title>" + repeated("aaaa<![CDATA[bbbb]]>", 20000)
               + "</title></information></kvtml>"
        << "текст длиннее";
    // One more than the limit. The entries have no ids and are empty, yet they still count.
    QTest::newRow("too many entries")
        << "<kvtml version=\"2.0\"><entries>" + repeated("<entry/>", maxVocabularyEntries + 1) + "</entries></kvtml>"
        << "больше 20000 слов";
    QTest::newRow("too many lessons")
        << "<kvtml version=\"2.0\"><lessons>" + repeated("<container/>", maxVocabularyLessons + 1) + "</lessons></kvtml>"
        << "больше 2000 уроков";
    // The same id is named every time and there is no such entry, so references are counted as
    // they are read, repeated and unknown ones included.
    QTest::newRow("too many references")
        << "<kvtml version=\"2.0\"><lessons><container>" + repeated("<entry id='0'/>", maxVocabularyReferences + 1)
               + "</container></lessons></kvtml>"
        << "ссылаются на слова больше";
    QTest::newRow("not a vocabulary") << QByteArray("<?xml version=\"1.0\"?><html><body/></html>") << "это не словарь KVTML";
    // The root element is right but the version is 1.0; this gets a reason of its own rather than
    // being called no vocabulary at all.
    QTest::newRow("the old format")
        << QByteArray("<?xml version=\"1.0\"?><kvtml version=\"1.0\"><e><o>cat</o><t>кошка</t></e></kvtml>") << "KVTML 1";
    // The end tag of entries meets a still open entry in the third line, and the message must give
    // that line.
    QTest::newRow("broken markup")
        << QByteArray("<kvtml version=\"2.0\">\n<entries>\n<entry></entries></kvtml>") << "ошибка разметки XML в строке 3";
    // All the markup up to the end is correct, so this must be told apart from broken markup.
    QTest::newRow("cut short") << QByteArray("<kvtml version=\"2.0\">\n<entries>\n<entry>") << "обрывается";
    QTest::newRow("empty") << QByteArray() << "пуст";
    QTest::newRow("not XML at all") << QByteArray("кошка;собака\n") << "ошибка разметки";
}

void TestKvtml::hostileRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QElapsedTimer timer;
    timer.start();
    try {
        // The name is used for the message only; no such file exists on disk.
        parseVocabulary(bytes, m_tmp.path(), QStringLiteral("чужой.kvtml"));
        // Reached only when nothing was thrown, that is, when a hostile document was accepted.
        QFAIL("read");
    } catch (const AppError &e) {
        QVERIFY2(e.message().startsWith(QStringLiteral("Словарь «чужой.kvtml» не открыть: ")), qPrintable(e.message()));
        QVERIFY2(e.message().contains(reason), qPrintable(e.message()));
    }
    // The right message is not enough: a reader that expanded or collected everything before
    // refusing would run past this limit.
    QVERIFY2(timer.elapsed() < 1500, qPrintable(QStringLiteral("%1 ms").arg(timer.elapsed())));
}

void TestKvtml::atTheCapsAccepted()
{
    // Every cap reached and none passed, in one file: it is read, and soon.
    QByteArray bytes = "<kvtml version=\"2.0\"><information><comment>" + QByteArray(maxVocabularyText, 'c')
                       + "</comment></information><entries>";
    QByteArray attributes;
    // Counting starts at 1 because the id is an attribute too: the id and a1 up to the limit less
    // one make exactly the limit, all on the first entry.
    for (int i = 1; i < maxVocabularyAttributes; ++i)
        attributes += " a" + QByteArray::number(i) + "=\"\"";
    for (int i = 0; i < maxVocabularyEntries; ++i)
        bytes += "<entry id=\"" + QByteArray::number(i) + "\"" + (i == 0 ? attributes : QByteArray())
                 + "><translation id=\"1\"><text>слово" + QByteArray::number(i) + "</text></translation></entry>";
    bytes += "</entries><lessons>";
    // kvtml, lessons and containers: the innermost container's entry is the deepest element.
    const int containers = maxVocabularyDepth - 3;
    // With a depth limit of 64 there are 61 containers: kvtml is level 1, lessons level 2, the
    // containers levels 3 to 63, and what the innermost one holds is level 64.
    bytes += repeated("<container><name>" + QByteArray(maxVocabularyAttribute, 'n') + "</name>", containers);
    // Compared as a number this id would find entry 7. Ids are compared as text, so it becomes the
    // one unknown reference checked below.
    bytes += "<entry id=\"" + QByteArray(maxVocabularyAttribute - 4, '0') + "7\"/>";
    bytes += repeated("</container>", containers) + "</lessons></kvtml>";
    QElapsedTimer timer;
    timer.start();
    const Vocabulary v = parseVocabulary(bytes, m_tmp.path(), QStringLiteral("большой.kvtml"));
    QVERIFY2(timer.elapsed() < 3000, qPrintable(QStringLiteral("%1 ms").arg(timer.elapsed())));
    QCOMPARE(v.entries.size(), maxVocabularyEntries);
    QCOMPARE(v.lessons.size(), containers);
    // Lesson depth starts at 0 for the outermost container, so the last of 61 has depth 60.
    QCOMPARE(v.lessons.last().depth, containers - 1);
    QCOMPARE(v.lessonEntries(0).size(), 0); // "000…07" is not the id "7"
    QCOMPARE(v.unknownReferences, 1);
    // The document has no identifiers, yet choosing language 1 still gives one draft for each
    // entry.
    QCOMPARE(vocabularyDrafts(v, -1, QStringLiteral("1")).size(), maxVocabularyEntries);
}

void TestKvtml::fileTooLarge()
{
    const QString path = m_tmp.filePath(QStringLiteral("большой.kvtml"));
    // The spaces alone reach the limit, so the markup around them takes the file past it.
    writeBytes(path, "<kvtml version=\"2.0\"><information><comment>" + QByteArray(maxVocabularyBytes, ' ')
                         + "</comment></information></kvtml>");
    QElapsedTimer timer;
    timer.start();
    // The macro checks only that an AppError is thrown, so the file is read a second time below to
    // look at the message. Both attempts share the one second, which leaves no time for parsing 16
    // MB first.
    QVERIFY_THROWS_EXCEPTION(AppError, readVocabulary(path));
    try {
        readVocabulary(path);
    } catch (const AppError &e) {
        QVERIFY2(e.message().contains(QStringLiteral("больше 16 МБ")), qPrintable(e.message()));
    }
    QVERIFY(timer.elapsed() < 1000);
    // A file that is not there is an error as well, not an empty vocabulary.
    QVERIFY_THROWS_EXCEPTION(AppError, readVocabulary(m_tmp.filePath(QStringLiteral("нет.kvtml"))));
}

// The .moc file included after this holds the meta-object code of the class; Q_OBJECT needs it
// there because the class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestKvtml)
#include "tst_kvtml.moc"
