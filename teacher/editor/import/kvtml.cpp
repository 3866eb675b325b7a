/*
 * Reads a KVTML 2 vocabulary and turns one lesson of it, or all its entries, into task drafts.
 * readVocabulary fetches the bytes and parseVocabulary refuses oversized input and costly markup
 * before Qt's XML reader sees it. Reader then walks the elements with a stack of their kinds,
 * filling languages, entries and lessons, and ties lessons to entries once the whole document is
 * read. vocabularyDrafts picks the words of the chosen languages from the finished vocabulary.
 * Problems with the file are thrown as AppError with a reason for the teacher.
 */
#include "teacher/editor/import/kvtml.h"

#include "platform/fileerror.h"
#include "platform/files.h"
#include "platform/ioerror.h"
#include "platform/safefile.h"

#include <QFileInfo>
#include <QSet>
#include <QStringConverter>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <cerrno>
#include <memory>

namespace edit {

namespace {

[[noreturn]] void refuse(const QString &shown, const QString &reason)
{
    throw AppError(QStringLiteral("Словарь «%1» не открыть: %2").arg(shown, reason));
}

// Either verdict other than Fine makes parseVocabulary refuse the file.
enum class Markup { Fine, ManyAttributes, InternalSubset };

// What Qt's stream reader would take too long over, found before it sees the file. It compares
// each attribute of an element with every one before it, so an element of a million attributes
// (a few megabytes) would take hours; and it reads a document type's own declarations ("[…]")
// slowly and adds their attribute defaults to every element they name. The start tags are
// counted through, and the document type declaration looked at; comments, CDATA sections,
// processing instructions and other declarations are stepped over, quoted values kept whole.
template <typename Unit>
Markup judgeMarkup(const Unit *p, qsizetype n)
{
    // Works for 8-bit and 16-bit units alike, as the texts compared are plain ASCII; a match that
    // would run past the end is false.
    const auto startsWith = [&](qsizetype at, const char *text) {
        for (qsizetype k = 0; text[k]; ++k)
            if (at + k >= n || p[at + k] != Unit(text[k]))
                return false;
        return true;
    };
    // Gives the place just behind the end mark, or n when there is none: an unclosed comment ends
    // the scan, and the XML reader is left to report it.
    const auto after = [&](qsizetype from, const char *end) {
        for (qsizetype at = from; at < n; ++at)
            if (startsWith(at, end))
                return at + qsizetype(std::char_traits<char>::length(end));
        return n;
    };
    for (qsizetype i = 0; i < n;) {
        if (p[i] != Unit('<')) {
            ++i;
            continue;
        }
        // Comments and CDATA must be tried before the general case below: they too begin with
        // "<!", and a quote or bracket inside them means nothing.
        if (startsWith(i, "<!--")) {
            i = after(i + 4, "-->");
            continue;
        }
        if (startsWith(i, "<![CDATA[")) {
            i = after(i + 9, "]]>");
            continue;
        }
        if (startsWith(i, "<?")) {
            i = after(i + 2, "?>");
            continue;
        }
        const bool doctype = startsWith(i, "<!DOCTYPE");
        // Equals signs are counted in start tags alone; closing tags and declarations carry no
        // attributes.
        const bool startTag = !startsWith(i, "<!") && !startsWith(i, "</");
        int equals = 0;
        Unit quote = 0;
        for (++i; i < n; ++i) {
            const Unit c = p[i];
            // Inside quotes only the same quote mark counts, so a=\"x>y=z\" is one attribute and
            // does not end the tag.
            if (quote) {
                if (c == quote)
                    quote = 0;
            } else if (c == Unit('"') || c == Unit('\'')) {
                quote = c;
            } else if (c == Unit('[') && doctype) {
                // An unquoted "[" in the DOCTYPE opens its own declarations; the verdict falls
                // here, before any of them is looked at.
                return Markup::InternalSubset;
            } else if (c == Unit('=')) {
                // One unquoted equals sign stands for one attribute. Exactly
                // maxVocabularyAttributes of them still pass; the next one is refused.
                if (startTag && ++equals > maxVocabularyAttributes)
                    return Markup::ManyAttributes;
            } else if (c == Unit('>') || c == Unit('<')) {
                // i stays on the character found: a "<" is then taken by the outer loop as the
                // start of new markup, while a ">" is simply stepped over.
                break;
            }
        }
    }
    return Markup::Fine;
}

// A vocabulary's document type names the format's description and declares nothing of its own.
// Declared entities are how a file swells in memory (a few hundred bytes into gigabytes) or reads
// other files; declared attribute defaults are added to every element they name.
QString internalSubsetReason()
{
    return QStringLiteral("в его объявлении DOCTYPE есть свои объявления ([…]): так устроены файлы, которые при "
                          "чтении раздуваются во много раз или читают чужие файлы. В словарях их не бывает.");
}

// Whether a document type declaration has an internal subset: a "[" outside its quoted names.
bool hasInternalSubset(QStringView dtd)
{
    // Null while outside quotes; otherwise the mark that will close them, so a bracket within a
    // quoted name does not count.
    QChar quote;
    for (const QChar c : dtd) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'[') {
            return true;
        }
    }
    return false;
}

// Which text is being gathered, and so the field that end() will put it in.
enum class Collect { Nothing, Title, LanguageName, LanguageLocale, Text, Sound, Picture, LessonName };

// What an open element is to the vocabulary; an element's meaning depends on its parent's alone,
// so an element out of its place (an "entry" inside a "comment") means nothing.
enum class Kind { Other, Root, Information, Identifiers, Identifier, Entries, Entry, Translation, Lessons, Lesson };

// Serves one document: read() drives start() and end() for the elements as they come and finally
// moves the vocabulary out, so a Reader is not used twice. Text is gathered between the start and
// end of an element that collect() was called for.
class Reader
{
public:
    Reader(const QString &folder, const QString &shown) : m_shown(shown)
    {
        // Set before reading, because end() builds sound and picture paths from it.
        m_vocabulary.folder = folder;
    }

    Vocabulary read(QXmlStreamReader &xml);

private:
    void start(QXmlStreamReader &xml);
    void end();
    void resolveLessons();
    [[noreturn]] void fail(const QString &reason) const { refuse(m_shown, reason); }

    QString m_shown;
    Vocabulary m_vocabulary;
    QList<Kind> m_open; // the elements open, innermost last
    Collect m_collect = Collect::Nothing;
    qsizetype m_collectDepth = 0; // how many elements are open while the text is read
    QString m_text;
    QString m_translation; // the language id of the translation being read
    QList<int> m_lessonStack;  // the lessons open, innermost last
    // Grows in step with m_vocabulary.lessons, so one index serves both lists.
    QList<QStringList> m_references; // by lesson, the entry ids it names
    int m_referenceCount = 0;
};

// A missing attribute gives an empty string, the same as an empty one.
QString attribute(const QXmlStreamReader &xml, const char *name)
{
    return xml.attributes().value(QLatin1String(name)).toString().trimmed();
}

// Decides what the new element means from its name and its parent's kind, checks the limits, and
// makes the language, entry or lesson that later elements fill in. Each limit is tested before the
// list grows, so a list never exceeds it.
void Reader::start(QXmlStreamReader &xml)
{
    // The element is pushed at the end of this method, so the test refuses the one that would go a
    // level beyond the limit.
    if (m_open.size() >= maxVocabularyDepth)
        fail(QStringLiteral("строка %1: элементы вложены глубже %2 уровней, так словари не пишут.")
                 .arg(xml.lineNumber())
                 .arg(maxVocabularyDepth));
    for (const QXmlStreamAttribute &a : xml.attributes())
        if (a.value().size() > maxVocabularyAttribute)
            fail(QStringLiteral("строка %1: значение атрибута длиннее %2 знаков.")
                     .arg(xml.lineNumber())
                     .arg(maxVocabularyAttribute));
    const QStringView name = xml.name();
    const auto is = [&](const char *what) { return name == QLatin1String(what); };
    const auto collect = [&](Collect what) {
        m_collect = what;
        // The element itself is not on the stack yet, hence the + 1: a title inside information
        // inside kvtml finds two open and records 3, the size end() sees before it pops.
        m_collectDepth = m_open.size() + 1;
        m_text.clear();
    };

    Kind kind = Kind::Other;
    if (m_open.isEmpty()) {
        if (!is("kvtml"))
            fail(QStringLiteral("это не словарь KVTML (его первый элемент — «%1», а не «kvtml»).").arg(name.left(40).toString()));
        // A version beginning with 1 is refused; a file that states no version is read on.
        if (attribute(xml, "version").startsWith(QLatin1Char('1')))
            fail(QStringLiteral("это словарь старого вида KVTML 1; сохраните его заново в программе-словаре, в виде KVTML 2."));
        kind = Kind::Root;
    } else if (m_collect == Collect::Nothing) {
        // An element inside one whose text is read adds nothing of its own, so only here.
        switch (m_open.last()) {
        case Kind::Root:
            kind = is("information") ? Kind::Information
                 : is("identifiers") ? Kind::Identifiers
                 : is("entries")     ? Kind::Entries
                 : is("lessons")     ? Kind::Lessons
                                     : Kind::Other;
            break;
        case Kind::Information:
            if (is("title"))
                collect(Collect::Title);
            break;
        case Kind::Identifiers:
            if (is("identifier")) {
                if (m_vocabulary.languages.size() >= maxVocabularyLanguages)
                    fail(QStringLiteral("в нём больше %1 языков.").arg(maxVocabularyLanguages));
                // Only the id is known here; the name and locale elements inside fill in the last
                // language of the list.
                m_vocabulary.languages.append({attribute(xml, "id"), {}, {}});
                kind = Kind::Identifier;
            }
            break;
        case Kind::Identifier:
            if (is("name"))
                collect(Collect::LanguageName);
            else if (is("locale"))
                collect(Collect::LanguageLocale);
            break;
        case Kind::Entries:
            if (is("entry")) {
                if (m_vocabulary.entries.size() >= maxVocabularyEntries)
                    fail(QStringLiteral("в нём больше %1 слов.").arg(maxVocabularyEntries));
                VocabularyEntry entry;
                entry.id = attribute(xml, "id");
                // Kept so that a draft can tell the teacher where in the file its word stands.
                entry.line = int(xml.lineNumber());
                m_vocabulary.entries.append(entry);
                kind = Kind::Entry;
            }
            break;
        case Kind::Entry:
            if (is("translation")) {
                // The language id under which end() files this translation's text, sound and
                // picture.
                m_translation = attribute(xml, "id");
                kind = Kind::Translation;
            }
            break;
        case Kind::Translation:
            if (is("text"))
                collect(Collect::Text);
            else if (is("sound"))
                collect(Collect::Sound);
            else if (is("image"))
                collect(Collect::Picture);
            break;
        // Containers may stand in the list of lessons or inside another lesson; a name and entry
        // references count only inside a lesson.
        case Kind::Lessons:
        case Kind::Lesson:
            if (is("container")) {
                if (m_vocabulary.lessons.size() >= maxVocabularyLessons)
                    fail(QStringLiteral("в нём больше %1 уроков.").arg(maxVocabularyLessons));
                VocabularyLesson lesson;
                // Parent and depth are taken before the lesson joins the stack. For B inside a
                // first lesson A, A gets parent -1 and depth 0, B gets parent 0 and depth 1.
                lesson.parent = m_lessonStack.isEmpty() ? -1 : m_lessonStack.last();
                lesson.depth = int(m_lessonStack.size());
                m_lessonStack.append(int(m_vocabulary.lessons.size()));
                m_vocabulary.lessons.append(lesson);
                m_references.append(QStringList());
                kind = Kind::Lesson;
            } else if (m_open.last() == Kind::Lesson && is("name")) {
                collect(Collect::LessonName);
            } else if (m_open.last() == Kind::Lesson && is("entry")) {
                // The count runs over all lessons together and includes repeats, so many small
                // lessons cannot get round the limit.
                if (++m_referenceCount > maxVocabularyReferences)
                    fail(QStringLiteral("его уроки ссылаются на слова больше %1 раз.").arg(maxVocabularyReferences));
                // Only the id is noted; entries are looked up in resolveLessons(), so it does not
                // matter whether lessons or entries come first in the file.
                m_references[m_lessonStack.last()].append(attribute(xml, "id"));
            }
            break;
        // Children of an element without meaning become Other as well, so its whole subtree is
        // passed over, though it still counts towards the depth limit.
        case Kind::Other:
            break;
        }
    }
    // Pushed whatever its kind, since end() pops one for each closing element.
    m_open.append(kind);
}

// Stores the gathered text if the closing element is the one it was gathered for, then takes that
// element off the stack.
void Reader::end()
{
    // The depth tells the collecting element from those inside it: in <text>a<b>c</b></text> the
    // end of b stores nothing, and the end of text stores "ac".
    if (m_collect != Collect::Nothing && m_open.size() == m_collectDepth) {
        const QString text = m_text.trimmed();
        // Only an open entry's translation and an open lesson start these.
        const auto word = [&]() -> VocabularyWord & { return m_vocabulary.entries.last().words[m_translation]; };
        switch (m_collect) {
        case Collect::Title: m_vocabulary.title = text; break;
        case Collect::LanguageName: m_vocabulary.languages.last().name = text; break;
        case Collect::LanguageLocale: m_vocabulary.languages.last().locale = text; break;
        // Stored untrimmed, unlike the others; vocabularyDrafts passes it through cleanText.
        case Collect::Text: word().text = m_text; break;
        case Collect::Sound: word().soundFile = mediaPath(m_vocabulary.folder, text); break;
        case Collect::Picture: word().pictureFile = mediaPath(m_vocabulary.folder, text); break;
        case Collect::LessonName: m_vocabulary.lessons[m_lessonStack.last()].name = text; break;
        case Collect::Nothing: break;
        }
        m_collect = Collect::Nothing;
    }
    // Popped only after the text is stored, because a lesson's name goes to the lesson on top of
    // m_lessonStack.
    if (m_open.takeLast() == Kind::Lesson)
        m_lessonStack.removeLast();
}

// Turns the ids noted by lesson into indexes into the entries. It needs the complete list of
// entries, so read() calls it last.
void Reader::resolveLessons()
{
    QHash<QString, int> byId;
    for (int i = 0; i < m_vocabulary.entries.size(); ++i)
        byId.insert(m_vocabulary.entries.at(i).id, i); // a repeated id names its last entry, as the file reads last
    for (qsizetype l = 0; l < m_references.size(); ++l) {
        // Repeats are dropped within a lesson only: an entry named twice in one lesson is listed
        // once there, but may also stand in another lesson.
        QSet<int> seen;
        for (const QString &id : std::as_const(m_references.at(l))) {
            const int entry = byId.value(id, -1);
            // An id without an entry is counted, not treated as an error, so the rest of the
            // lesson is still read.
            if (entry < 0)
                ++m_vocabulary.unknownReferences;
            else if (!seen.contains(entry)) {
                seen.insert(entry);
                m_vocabulary.lessons[l].entries.append(entry);
            }
        }
    }
}

Vocabulary Reader::read(QXmlStreamReader &xml)
{
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::DTD:
            // judgeMarkup refused these already; the reader's own view is checked as well.
            if (!xml.entityDeclarations().isEmpty() || hasInternalSubset(xml.text()))
                fail(internalSubsetReason());
            break;
        // The entities XML itself defines, such as &amp;, arrive as ordinary characters; one that
        // reaches this case has no known text to put in its place.
        case QXmlStreamReader::EntityReference:
            fail(QStringLiteral("строка %1: ссылка на неизвестную сущность «&%2;».")
                     .arg(xml.lineNumber())
                     .arg(xml.name().left(40)));
        case QXmlStreamReader::StartElement:
            start(xml);
            break;
        case QXmlStreamReader::EndElement:
            end();
            break;
        case QXmlStreamReader::Characters:
            // Checks the single piece, even where no text is gathered; the check below covers the
            // sum, since one element's text can come in several pieces.
            if (xml.text().size() > maxVocabularyText)
                fail(QStringLiteral("строка %1: текст длиннее %2 знаков.").arg(xml.lineNumber()).arg(maxVocabularyText));
            if (m_collect != Collect::Nothing) {
                m_text += xml.text();
                if (m_text.size() > maxVocabularyText)
                    fail(QStringLiteral("строка %1: текст длиннее %2 знаков.").arg(xml.lineNumber()).arg(maxVocabularyText));
            }
            break;
        default:
            break;
        }
    }
    // The loop also ends on an error, so this must come before the lessons are resolved, or half a
    // vocabulary would pass for a whole one.
    if (xml.hasError()) {
        // With no element open and no entry read, the input held no vocabulary at all; otherwise
        // it began properly and was cut short.
        if (xml.error() == QXmlStreamReader::PrematureEndOfDocumentError)
            fail(m_open.isEmpty() && m_vocabulary.entries.isEmpty()
                     ? QStringLiteral("в нём нет словаря: файл пуст или это не XML.")
                     : QStringLiteral("файл обрывается на строке %1.").arg(xml.lineNumber()));
        fail(QStringLiteral("ошибка разметки XML в строке %1, знак %2.").arg(xml.lineNumber()).arg(xml.columnNumber()));
    }
    resolveLessons();
    return std::move(m_vocabulary);
}

} // namespace

// The entries of a lesson and of the lessons inside it, each once, in the order first met. An
// index outside the list, such as -1, gives all entries.
QList<int> Vocabulary::lessonEntries(int lesson) const
{
    QList<int> out;
    if (lesson < 0 || lesson >= lessons.size()) {
        for (int i = 0; i < entries.size(); ++i)
            out.append(i);
        return out;
    }
    // The lessons inside a lesson follow it in the list, deeper than it, up to the next that is not.
    QSet<int> seen;
    // With depths 0, 1, 2, 1, 0, lesson 1 takes in lessons 1 and 2 and stops at 3, which is no
    // deeper than itself. The first lesson needs its own condition in the loop, as it is not
    // deeper than itself either.
    const int depth = lessons.at(lesson).depth;
    for (qsizetype l = lesson; l < lessons.size() && (l == lesson || lessons.at(l).depth > depth); ++l) {
        for (int entry : lessons.at(l).entries) {
            if (!seen.contains(entry)) {
                seen.insert(entry);
                out.append(entry);
            }
        }
    }
    return out;
}

// Climbs from the lesson to its outermost parent, putting each name in front, for example
// "Животные / Домашние". An index outside the list gives an empty path.
QString Vocabulary::lessonPath(int lesson) const
{
    QStringList names;
    for (int l = lesson; l >= 0 && l < lessons.size(); l = lessons.at(l).parent)
        names.prepend(lessons.at(l).name);
    return names.join(QStringLiteral(" / "));
}

Vocabulary readVocabulary(const QString &path)
{
    const QString found = files::findFile(path);
    // When no file is found the given path is kept, so the read below fails with its own reason
    // and the message names what was asked for.
    const QString file = found.isEmpty() ? path : found;
    const QString shown = files::readablePath(file);
    QByteArray bytes;
    try {
        bytes = files::readWholeFile(file, maxVocabularyBytes);
    } catch (const files::FileError &e) {
        switch (e.error()) {
        case ENOENT:
            throw AppError(QStringLiteral("Словаря «%1» нет.").arg(shown));
        case EISDIR: // a folder, a named pipe, a device: anything but a regular file
            throw AppError(QStringLiteral("«%1» — не файл словаря.").arg(shown));
        case EFBIG:
            // refuse() does not return, so this case cannot run on into the default.
            refuse(shown, QStringLiteral("он больше %1 МБ, а словари много меньше.").arg(maxVocabularyBytes / (1024 * 1024)));
        default:
            throw AppError(QStringLiteral("Словарь «%1» не прочитать: %2.").arg(shown, files::systemReason(e.error())));
        }
    }
    // Sounds and pictures are looked for from the folder the vocabulary lies in, made absolute
    // here.
    Vocabulary vocabulary = parseVocabulary(bytes, QFileInfo(file).absolutePath(), shown);
    vocabulary.file = file;
    return vocabulary;
}

Vocabulary parseVocabulary(const QByteArray &bytes, const QString &folder, const QString &shownName)
{
    // Checked here as well as in readVocabulary, because this function can be called with bytes
    // that did not come through it.
    if (bytes.size() > maxVocabularyBytes)
        refuse(shownName, QStringLiteral("он больше %1 МБ, а словари много меньше.").arg(maxVocabularyBytes / (1024 * 1024)));
    Reader reader(folder, shownName);
    const auto judge = [&](Markup markup) {
        if (markup == Markup::ManyAttributes)
            refuse(shownName, QStringLiteral("в нём элемент с более чем %1 атрибутами.").arg(maxVocabularyAttributes));
        if (markup == Markup::InternalSubset)
            refuse(shownName, internalSubsetReason());
    };
    // A file in UTF-16 or UTF-32 is looked at in its own units; every other encoding a
    // vocabulary may declare keeps the markup's characters as single bytes.
    const std::optional<QStringConverter::Encoding> wide = QStringConverter::encodingForData(bytes, u'<');
    // UTF-8 recognised by its byte order mark goes the single-byte way below.
    if (wide && *wide != QStringConverter::Utf8) {
        QStringDecoder decoder(*wide);
        // Decoded once: the text judged is the very text the XML reader gets, so the two cannot
        // disagree about the encoding.
        const QString text = decoder.decode(bytes);
        judge(judgeMarkup(text.utf16(), text.size()));
        QXmlStreamReader xml(text);
        return reader.read(xml);
    }
    judge(judgeMarkup(bytes.constData(), bytes.size()));
    QXmlStreamReader xml(bytes);
    return reader.read(xml);
}

// Picks the first language whose locale begins with "ru" (as "ru_RU" does) or whose name says
// Russian; failing that, the first language, and an empty id when there are none.
QString suggestedAnswerLanguage(const Vocabulary &vocabulary)
{
    for (const VocabularyLanguage &language : vocabulary.languages)
        if (language.locale.startsWith(QLatin1String("ru"), Qt::CaseInsensitive)
            || language.name.contains(QStringLiteral("рус"), Qt::CaseInsensitive)
            || language.name.contains(QLatin1String("russian"), Qt::CaseInsensitive))
            return language.id;
    return vocabulary.languages.isEmpty() ? QString() : vocabulary.languages.first().id;
}

// Makes one draft for each entry of the lesson, even one with no word in the answer language, and
// has checkDrafts judge them all at the end.
QList<TaskDraft> vocabularyDrafts(const Vocabulary &vocabulary, int lesson, const QString &answerLanguage,
                                  const QString &spokenLanguage, int firstTask)
{
    // With no spoken language, or the same one as the answer's, the draft's spoken text stays
    // empty and the sound is the answer's own.
    const bool ownSpeech = !spokenLanguage.isEmpty() && spokenLanguage != answerLanguage;
    QList<TaskDraft> drafts;
    for (int index : vocabulary.lessonEntries(lesson)) {
        const VocabularyEntry &entry = vocabulary.entries.at(index);
        // An entry without this language gives an empty word here, not an error.
        const VocabularyWord answer = entry.words.value(answerLanguage);
        const VocabularyWord spoken = ownSpeech ? entry.words.value(spokenLanguage) : answer;
        // A picture suits a word in whatever language it was attached: the answer's comes first,
        // then the spoken one's, then the first found in the order of the languages.
        QString picture = !answer.pictureFile.isEmpty() ? answer.pictureFile : spoken.pictureFile;
        for (qsizetype l = 0; l < vocabulary.languages.size() && picture.isEmpty(); ++l)
            picture = entry.words.value(vocabulary.languages.at(l).id).pictureFile;
        TaskDraft draft;
        draft.line = entry.line;
        draft.origin = QStringLiteral("строка %1").arg(entry.line);
        draft.answer = cleanText(answer.text);
        draft.spoken = ownSpeech ? cleanText(spoken.text) : QString();
        // The sound is taken from the spoken language alone, as a recording in another would not
        // match the text. The paths were already built from the vocabulary's folder in end(), so
        // no folder is passed.
        draft.soundFile = resolveMediaFile({}, spoken.soundFile);
        draft.pictureFile = resolveMediaFile({}, picture);
        draft.sourceFolder = vocabulary.folder;
        drafts.append(draft);
    }
    checkDrafts(drafts, firstTask);
    return drafts;
}

} // namespace edit
