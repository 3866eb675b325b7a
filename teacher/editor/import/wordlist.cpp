#include "teacher/editor/import/wordlist.h"

#include "platform/codepage.h"
#include "platform/fileerror.h"
#include "platform/files.h"
#include "platform/ioerror.h"
#include "platform/safefile.h"
#include "platform/utf8.h"

#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <map>

namespace edit {

namespace {

struct Parsed
{
    QList<ListLine> lines;
    QList<DraftProblem> problems;
};

bool blank(const QStringList &fields)
{
    return std::all_of(fields.begin(), fields.end(), [](const QString &f) { return f.trimmed().isEmpty(); });
}

// Splits text into lines of fields as RFC 4180 has it: a field that starts with a quote runs to
// the quote that closes it, a doubled quote inside stands for one, and separators and line ends
// inside it are its own. Lines end with CR LF, LF or CR. A quote that is never closed is told
// where it opened, and from there on quotes are read as plain characters, so one stray quote
// does not swallow the rest of the list.
Parsed parse(QStringView text, QChar separator, int maxLines)
{
    Parsed out;
    const qsizetype n = text.size();
    qsizetype i = 0;
    int line = 1;
    bool quoting = true;
    bool columnsCut = false;
    while (i < n) {
        if (out.lines.size() == maxLines) {
            out.problems.append({DraftProblemKind::LeftOut, line,
                                 QStringLiteral("В списке больше %1 строк; прочитаны первые %1.").arg(maxLines)});
            break;
        }
        const int recordLine = line;
        QStringList fields;
        bool extraText = false; // a field past those kept holds something (empty ones are padding)
        for (;;) {
            QString field;
            if (quoting && i < n && text[i] == u'"') {
                const qsizetype open = i;
                const int openLine = line;
                bool closed = false;
                for (++i; i < n; ++i) {
                    const QChar c = text[i];
                    if (c == u'"') {
                        if (i + 1 < n && text[i + 1] == u'"') {
                            field += c;
                            ++i;
                            continue;
                        }
                        ++i;
                        closed = true;
                        break;
                    }
                    if (c == u'\r' || c == u'\n') {
                        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                            ++i;
                        field += u'\n';
                        ++line;
                        continue;
                    }
                    field += c;
                }
                if (!closed) {
                    out.problems.append({DraftProblemKind::OpenQuote, openLine,
                                         QStringLiteral("Строка %1: кавычка открыта и не закрыта до конца списка; "
                                                        "кавычки отсюда и дальше прочитаны как обычные знаки.")
                                             .arg(openLine)});
                    quoting = false;
                    i = open;
                    line = openLine;
                    field.clear();
                }
            }
            // The unquoted field, or what follows a closing quote up to the separator (kept, as
            // spreadsheets keep it).
            while (i < n) {
                const QChar c = text[i];
                if ((c == separator && !separator.isNull()) || c == u'\r' || c == u'\n')
                    break;
                field += c;
                ++i;
            }
            // Fields past the cap are read through, not kept: a line of a million separators
            // costs no million strings.
            if (fields.size() < maxListColumns)
                fields.append(field);
            else
                extraText = extraText || !field.trimmed().isEmpty();
            if (i < n && text[i] == separator && !separator.isNull()) {
                ++i;
                continue;
            }
            if (i < n) {
                if (text[i] == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                    ++i;
                ++i;
                ++line;
            }
            break;
        }
        if (blank(fields) && !extraText)
            continue;
        if (extraText) {
            if (!columnsCut)
                out.problems.append({DraftProblemKind::LeftOut, recordLine,
                                     QStringLiteral("Строка %1: больше %2 колонок; взяты первые %2.")
                                         .arg(recordLine)
                                         .arg(maxListColumns)});
            columnsCut = true;
        }
        out.lines.append({recordLine, fields});
    }
    return out;
}

// The separator a spreadsheet's import would take: of tab, semicolon and comma, the one that
// splits the most lines into the same number of fields (at least half of them, into two or
// more); on a tie, the one earlier in that order. None of them: one field a line.
QChar findSeparator(QStringView text)
{
    QChar best;
    int bestScore = 0;
    for (const QChar candidate : {QChar(u'\t'), QChar(u';'), QChar(u',')}) {
        const Parsed sample = parse(text, candidate, listSniffLines);
        std::map<qsizetype, int> counts;
        for (const ListLine &line : sample.lines)
            if (line.fields.size() > 1)
                ++counts[line.fields.size()];
        int score = 0;
        for (const auto &[fields, lines] : counts)
            score = std::max(score, lines);
        if (score * 2 >= sample.lines.size() && score > bestScore) {
            best = candidate;
            bestScore = score;
        }
    }
    return best;
}

QString headerWord(const QString &field)
{
    QString word = field.trimmed().toLower();
    while (word.endsWith(QLatin1Char(':')) || word.endsWith(QLatin1Char('*')))
        word.chop(1);
    return word.trimmed();
}

// The role a column's name says, if it says one.
std::optional<ColumnRole> roleByName(const QString &field)
{
    const QString word = headerWord(field);
    if (word.isEmpty() || word.size() > 40)
        return std::nullopt;
    const auto has = [&](std::initializer_list<const char *> stems) {
        return std::any_of(stems.begin(), stems.end(), [&](const char *stem) { return word.contains(QString::fromUtf8(stem)); });
    };
    if (has({"звук", "аудио", "audio", "sound", "wav", "mp3"}))
        return ColumnRole::Sound;
    if (has({"картин", "рисун", "изображ", "фото", "picture", "image", "photo"}))
        return ColumnRole::Picture;
    if (has({"ответ", "слово", "слова", "answer", "word"}))
        return ColumnRole::Answer;
    if (has({"озвуч", "произн", "подсказ", "вопрос", "текст", "hint", "question", "speech", "text"}))
        return ColumnRole::Spoken;
    return std::nullopt;
}

bool isMediaName(const QString &field)
{
    const QString name = field.trimmed();
    return isSoundName(name) || isPictureName(name);
}

// Guesses the header and the columns' roles: the names in the first line where it has them, else
// the contents: a column of sound file names holds sounds, one of picture names pictures, the
// first other column after the answer the text to speak.
void guessColumns(WordList &list)
{
    list.columns = 0;
    for (const ListLine &line : std::as_const(list.lines))
        list.columns = std::max(list.columns, int(line.fields.size()));
    list.roles = QList<ColumnRole>(list.columns, ColumnRole::Ignored);
    list.header = false;
    if (list.lines.isEmpty())
        return;

    const QStringList &first = list.lines.first().fields;
    QList<std::optional<ColumnRole>> named;
    int namedCount = 0;
    for (const QString &field : first) {
        named.append(roleByName(field));
        namedCount += named.last().has_value();
    }
    // A one-column list names its column only with a plain word; "звук" could be an answer.
    if (list.columns == 1) {
        static const QStringList plain = {QStringLiteral("ответ"), QStringLiteral("ответы"), QStringLiteral("слово"),
                                          QStringLiteral("слова"), QStringLiteral("answer"), QStringLiteral("answers"),
                                          QStringLiteral("word"), QStringLiteral("words")};
        list.header = list.lines.size() > 1 && plain.contains(headerWord(first.first()));
    } else {
        list.header = list.lines.size() > 1 && namedCount >= 2;
    }
    // A column of file names under a first line that is not one: that line names the columns.
    const auto mediaColumn = [&](int column, bool pictures, bool fromSecond) {
        int names = 0;
        for (qsizetype k = fromSecond ? 1 : 0; k < list.lines.size(); ++k) {
            const QStringList &fields = list.lines.at(k).fields;
            const QString field = column < fields.size() ? fields.at(column).trimmed() : QString();
            if (field.isEmpty())
                continue;
            if (!(pictures ? isPictureName(field) : isSoundName(field)))
                return false;
            ++names;
        }
        return names > 0;
    };
    for (int column = 1; column < list.columns && !list.header && list.lines.size() > 1; ++column) {
        const QString top = column < first.size() ? first.at(column).trimmed() : QString();
        if (!top.isEmpty() && !isMediaName(top) && (mediaColumn(column, false, true) || mediaColumn(column, true, true)))
            list.header = true;
    }

    QList<bool> taken(5, false);
    const auto take = [&](int column, ColumnRole role) {
        if (taken[int(role)] || list.roles[column] != ColumnRole::Ignored)
            return;
        list.roles[column] = role;
        taken[int(role)] = true;
    };
    if (list.header)
        for (int column = 0; column < int(named.size()); ++column)
            if (named.at(column))
                take(column, *named.at(column));
    if (!taken[int(ColumnRole::Answer)]) {
        // Without a column named for it, the answer is the first column not named, else the
        // first column whatever its name says: a list of tasks has its answers somewhere.
        const qsizetype free = list.roles.indexOf(ColumnRole::Ignored);
        const int column = free >= 0 ? int(free) : 0;
        if (list.roles[column] != ColumnRole::Ignored)
            taken[int(list.roles[column])] = false;
        list.roles[column] = ColumnRole::Ignored;
        take(column, ColumnRole::Answer);
    }
    for (int column = 0; column < list.columns; ++column) {
        if (list.roles[column] != ColumnRole::Ignored)
            continue;
        if (mediaColumn(column, false, list.header))
            take(column, ColumnRole::Sound);
        else if (mediaColumn(column, true, list.header))
            take(column, ColumnRole::Picture);
        else
            take(column, ColumnRole::Spoken);
    }
}

WordList fromText(const QString &text, const QString &folder, ListEncoding encoding, std::optional<QChar> separator)
{
    WordList list;
    list.folder = folder;
    list.encoding = encoding;
    list.separator = separator ? *separator : findSeparator(text);
    Parsed parsed = parse(text, list.separator, maxListLines);
    list.lines = std::move(parsed.lines);
    list.problems = std::move(parsed.problems);
    guessColumns(list);
    return list;
}

ListEncoding findEncoding(const QByteArray &bytes)
{
    if (utf8::startsWithMark(bytes))
        return ListEncoding::Utf8WithMark;
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return ListEncoding::Utf16;
    if (utf8::isValid(bytes))
        return ListEncoding::Utf8;
    return ListEncoding::Windows1251;
}

QString decode(const QByteArray &bytes, ListEncoding encoding)
{
    switch (encoding) {
    case ListEncoding::Utf8:
    case ListEncoding::Utf8WithMark:
    case ListEncoding::Pasted:
        return QString::fromUtf8(utf8::startsWithMark(bytes) ? bytes.mid(3) : bytes);
    case ListEncoding::Utf16: {
        // "Unicode text" as spreadsheets save it: UTF-16 with its byte-order mark, little-endian
        // when there is none.
        QStringDecoder decoder(bytes.startsWith("\xFE\xFF") ? QStringDecoder::Utf16BE : QStringDecoder::Utf16LE);
        QString text = decoder.decode(bytes);
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        return text;
    }
    case ListEncoding::Windows1251:
        break;
    }
    return codepage::fromWindows1251(bytes);
}

} // namespace

WordList readWordList(const QString &path, const ListChoice &choice)
{
    const QString found = files::findFile(path);
    const QString file = found.isEmpty() ? path : found;
    const QString shown = files::readablePath(file);
    QByteArray bytes;
    try {
        bytes = files::readWholeFile(file, maxListBytes);
    } catch (const files::FileError &e) {
        switch (e.error()) {
        case ENOENT:
            throw AppError(QStringLiteral("Списка «%1» нет.").arg(shown));
        case EISDIR: // a folder, a named pipe, a device: anything but a regular file
            throw AppError(QStringLiteral("«%1» — не файл со списком.").arg(shown));
        case EFBIG:
            throw AppError(QStringLiteral("Файл «%1» больше %2 МБ: это не список слов для занятия.")
                               .arg(shown)
                               .arg(maxListBytes / (1024 * 1024)));
        default:
            throw AppError(QStringLiteral("Список «%1» не прочитать: %2.").arg(shown, files::systemReason(e.error())));
        }
    }
    WordList list = wordListFromBytes(bytes, QFileInfo(file).absolutePath(), choice);
    list.file = file;
    return list;
}

WordList wordListFromBytes(const QByteArray &bytes, const QString &folder, const ListChoice &choice)
{
    const ListEncoding encoding =
        choice.encoding && *choice.encoding != ListEncoding::Pasted ? *choice.encoding : findEncoding(bytes);
    return fromText(decode(bytes, encoding), folder, encoding, choice.separator);
}

WordList wordListFromText(const QString &text, const QString &folder, std::optional<QChar> separator)
{
    return fromText(text, folder, ListEncoding::Pasted, separator);
}

QList<TaskDraft> listDrafts(const WordList &list, const QList<ColumnRole> &roles, bool skipHeader, int firstTask)
{
    const auto columnOf = [&](ColumnRole role) { return int(roles.indexOf(role)); };
    const int answer = columnOf(ColumnRole::Answer);
    const int spoken = columnOf(ColumnRole::Spoken);
    const int sound = columnOf(ColumnRole::Sound);
    const int picture = columnOf(ColumnRole::Picture);
    QList<TaskDraft> drafts;
    for (qsizetype k = skipHeader ? 1 : 0; k < list.lines.size(); ++k) {
        const ListLine &line = list.lines.at(k);
        const auto field = [&](int column) {
            return column >= 0 && column < line.fields.size() ? line.fields.at(column) : QString();
        };
        TaskDraft draft;
        draft.line = line.line;
        draft.origin = QStringLiteral("строка %1").arg(line.line);
        draft.answer = cleanText(field(answer));
        draft.spoken = cleanText(field(spoken));
        draft.soundFile = resolveMediaFile(list.folder, cleanText(field(sound)));
        draft.pictureFile = resolveMediaFile(list.folder, cleanText(field(picture)));
        draft.sourceFolder = list.folder;
        drafts.append(draft);
    }
    checkDrafts(drafts, firstTask);
    return drafts;
}

QList<TaskDraft> listDrafts(const WordList &list)
{
    return listDrafts(list, list.roles, list.header);
}

QString encodingName(ListEncoding encoding)
{
    switch (encoding) {
    case ListEncoding::Utf8: return QStringLiteral("UTF-8");
    case ListEncoding::Utf8WithMark: return QStringLiteral("UTF-8 с меткой порядка байтов");
    case ListEncoding::Utf16: return QStringLiteral("UTF-16");
    case ListEncoding::Windows1251: return QStringLiteral("Windows-1251");
    case ListEncoding::Pasted: return QStringLiteral("вставленный текст");
    }
    return {};
}

QString separatorName(QChar separator)
{
    switch (separator.unicode()) {
    case u'\t': return QStringLiteral("табуляция");
    case u';': return QStringLiteral("точка с запятой");
    case u',': return QStringLiteral("запятая");
    case 0: return QStringLiteral("нет: одна колонка");
    }
    return QStringLiteral("«%1»").arg(separator);
}

QString roleName(ColumnRole role)
{
    switch (role) {
    case ColumnRole::Ignored: return QStringLiteral("не брать");
    case ColumnRole::Answer: return QStringLiteral("ответ");
    case ColumnRole::Spoken: return QStringLiteral("текст для озвучивания");
    case ColumnRole::Sound: return QStringLiteral("звук");
    case ColumnRole::Picture: return QStringLiteral("картинка");
    }
    return {};
}

} // namespace edit
