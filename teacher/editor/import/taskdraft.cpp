/*
 * Prepares imported task drafts and judges whether they can become tasks. A source's text goes
 * through cleanText and its file names through resolveMediaFile, which makes them full paths where
 * it can and looks for them on disk. Once the fields are filled, checkDrafts tests the texts
 * against Windows-1251 and the files against disk, folder and suffix, then sets each draft's
 * problems and number. Trouble is gathered as data rather than thrown, so one bad line does not
 * stop the others. Problems and numbers are not kept up to date by themselves: after a field
 * changes, checkDrafts has to run again.
 */
#include "teacher/editor/import/taskdraft.h"

#include "lessonbase/lesson.h"
#include "platform/boundedfiles.h"
#include "platform/codepage.h"
#include "platform/files.h"

#include <QDir>
#include <QRegularExpression>
#include <QUrl>

#include <cstdlib>

namespace edit {

namespace {

// A list's text lines may hold breaks only where the spoken text does; the answer is one line.
QStringList textLines(const QString &text)
{
    QStringList lines;
    QString rest = text;
    // Both kinds of carriage return become a plain newline, so one split handles lists from any
    // system. Blank lines are dropped below: "кот\r\n\r\n пёс " gives "кот" and "пёс".
    rest.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (const QStringView line : QStringView(rest).split(QLatin1Char('\n'))) {
        const QStringView clean = line.trimmed();
        if (!clean.isEmpty())
            lines.append(clean.toString());
    }
    return lines;
}

QString suffixOf(const QString &fileName)
{
    // The slash matters because a dot may belong to a folder: in "a.b/кошка" the dot is at 1 and
    // the slash at 3, so there is no suffix. In "/a/.wav" they are at 3 and 2, which counts as a
    // hidden file.
    const qsizetype slash = fileName.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot <= slash + 1) // no dot, or a hidden file's leading one
        return {};
    return fileName.mid(dot + 1).toLower();
}

QString shownPath(const QString &path)
{
    return files::readablePath(path);
}

void checkText(const QString &text, const QString &where, int line, QList<DraftProblem> &problems)
{
    // unwritableCharacters reports line breaks as control characters. They are turned into spaces
    // first because spoken text may have several lines, and a break in the answer gets its own
    // LineBreak problem in checkDrafts.
    QString oneLine = text;
    oneLine.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    const QStringList bad = unwritableCharacters(oneLine);
    if (bad.isEmpty())
        return;
    const QString reason = bad.size() == 1
        ? QStringLiteral("%1 знак %2: его нельзя записать в файл занятия.").arg(where, bad.first())
        : QStringLiteral("%1 знаки %2: их нельзя записать в файл занятия.").arg(where, bad.join(QStringLiteral(", ")));
    problems.append({DraftProblemKind::Unwritable, line, reason});
}

// The path with its links followed, as the system names it (names in a Windows code page too).
QByteArray realPath(const QString &path)
{
    // With a null buffer realpath allocates the result itself, so it is copied and then freed
    // here. It returns null when the path cannot be resolved, and the caller gets an empty array.
    char *real = ::realpath(files::nativePath(path).constData(), nullptr);
    const QByteArray found = real ? QByteArray(real) : QByteArray();
    ::free(real);
    return found;
}

// Whether `path`, its links followed, lies in `folder` or below it.
bool inFolder(const QString &path, const QString &folder)
{
    const QByteArray file = realPath(path);
    const QByteArray root = realPath(folder);
    // The slash added to the root keeps "/lists2/a.wav" from passing as part of "/lists". The root
    // "/" needs its own case, since "//" would begin no resolved path. If either path cannot be
    // resolved, the answer is no.
    return !file.isEmpty() && !root.isEmpty() && (root == "/" || file.startsWith(root + '/'));
}

// Adds at most one problem per file, the first that applies, going from the path's form to its
// state on disk, its folder and its type. An empty path means the draft names no file and is no
// problem.
void checkFile(const QString &path, bool sound, const QString &sourceFolder, int line, QList<DraftProblem> &problems)
{
    if (path.isEmpty())
        return;
    const QString what = sound ? QStringLiteral("Звук") : QStringLiteral("Картинка");
    const QString shown = shownPath(path);
    // Text pasted in has no folder of its own to look in, and the program's is nobody's.
    if (!path.startsWith(QLatin1Char('/'))) {
        problems.append({DraftProblemKind::MissingFile, line,
                         QStringLiteral("%1: «%2» — имя без папки; нужен полный путь к файлу.").arg(what, shown)});
        return;
    }
    // This comes before the folder test because realPath yields nothing for a file that is not
    // there, and inFolder would then report a missing file as lying outside the folder.
    switch (files::pathState(path)) {
    case files::PathState::Missing:
        problems.append({DraftProblemKind::MissingFile, line,
                         QStringLiteral("%1: файла «%2» нет.").arg(what, shown)});
        return;
    case files::PathState::NotAFile:
        problems.append({DraftProblemKind::UnreadableFile, line,
                         QStringLiteral("%1: «%2» — не файл.").arg(what, shown)});
        return;
    case files::PathState::Unreadable:
        problems.append({DraftProblemKind::UnreadableFile, line,
                         QStringLiteral("%1: файл «%2» не прочитать: нет права на чтение.").arg(what, shown)});
        return;
    case files::PathState::Readable:
        break;
    }
    // Links are followed on both sides, so a link inside the folder that points elsewhere is
    // refused. An empty sourceFolder turns this test off.
    if (!sourceFolder.isEmpty() && !inFolder(path, sourceFolder)) {
        problems.append({DraftProblemKind::OutsideFolder, line,
                         QStringLiteral("%1: файл «%2» лежит не в папке «%3» и не в её подпапках, а берутся только "
                                        "такие: список мог написать кто угодно.")
                             .arg(what, shown, shownPath(sourceFolder))});
        return;
    }
    if (sound && !isSoundName(path))
        problems.append({DraftProblemKind::WrongFileType, line,
                         QStringLiteral("Звук: «%1» — не звуковой файл WAV, FLAC, OGG или MP3.").arg(shown)});
    if (!sound && !isPictureName(path))
        problems.append({DraftProblemKind::WrongFileType, line,
                         QStringLiteral("Картинка: «%1» — не картинка (PNG, JPEG, GIF, BMP…).").arg(shown)});
}

} // namespace

QString TaskDraft::textToSpeak() const
{
    const QStringList lines = taskLines();
    // taskLines puts the answer last, so everything before it is the hint. With the spoken text
    // "Кто это?\nУгадай" and the answer "кошка" there are three lines, and the first two are read
    // out. A single line means there is no separate hint.
    return lines.size() > 1 ? lines.mid(0, lines.size() - 1).join(QLatin1Char('\n')) : answer;
}

QStringList TaskDraft::taskLines() const
{
    QStringList lines = textLines(spoken);
    // A spoken text that merely repeats the answer would put the same line in the task twice. The
    // match is exact, so a difference in letter case keeps both lines.
    if (lines.size() == 1 && lines.first() == answer)
        lines.clear();
    lines.append(answer);
    return lines;
}

void checkDrafts(QList<TaskDraft> &drafts, int firstTask)
{
    int next = firstTask;
    for (TaskDraft &draft : drafts) {
        // Starts empty on each run, so problems from an earlier check do not linger. The tests
        // below do not stop at the first failure, and a draft can collect several problems.
        QList<DraftProblem> problems;
        const int line = draft.line;
        if (draft.answer.trimmed().isEmpty())
            problems.append({DraftProblemKind::EmptyAnswer, line,
                             QStringLiteral("Нет ответа: клетке таблицы нечего показать.")});
        if (draft.answer.contains(QLatin1Char('\n')) || draft.answer.contains(QLatin1Char('\r')))
            problems.append({DraftProblemKind::LineBreak, line,
                             QStringLiteral("Ответ разбит на строки, а в клетке таблицы он — одна строка.")});
        checkText(draft.answer, QStringLiteral("В ответе"), line, problems);
        checkText(draft.spoken, QStringLiteral("В тексте для озвучивания"), line, problems);
        checkFile(draft.soundFile, true, draft.sourceFolder, line, problems);
        checkFile(draft.pictureFile, false, draft.sourceFolder, line, problems);
        // Only a draft that could be a task takes a number; the grid's cells bound the numbers.
        const int number = problems.isEmpty() ? next++ : 0;
        // The number was already taken, so later drafts go on counting and their messages name the
        // place they would have had. With firstTask 34 and a limit of 35, three good drafts get
        // 34, 35 and 36; the third receives TooMany and its task goes back to 0.
        if (number > lesson::maxTasks)
            problems.append({DraftProblemKind::TooMany, line,
                             QStringLiteral("Не поместится: в занятии не больше %1 заданий, а это было бы %2-е.")
                                 .arg(lesson::maxTasks)
                                 .arg(number)});
        draft.problems = problems;
        draft.task = problems.isEmpty() ? number : 0;
    }
}

int importableCount(const QList<TaskDraft> &drafts)
{
    return int(std::count_if(drafts.begin(), drafts.end(), [](const TaskDraft &d) { return d.importable(); }));
}

QString mediaPath(const QString &folder, const QString &name)
{
    QString path = name.trimmed();
    if (path.isEmpty())
        return {};
    if (path.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        const QUrl url(path);
        if (url.isValid() && url.isLocalFile())
            path = url.toLocalFile();
    }
    path = files::fromLessonPath(path);
    // "C:/Звуки/кошка.wav" from a Windows machine names nothing here, and is told so as it is.
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:/"));
    // With the folder "/lists", "img\кошка.jpg" becomes "/lists/img/кошка.jpg". A drive path, or a
    // relative name without a folder, stays without a leading slash, and checkFile later reports
    // it as lacking a full path.
    if (!path.startsWith(QLatin1Char('/')) && !drive.match(path).hasMatch() && !folder.isEmpty())
        path = files::joinPath(folder, path);
    // Removes "." and ".." from the text alone, without following links. The result may therefore
    // lie above the folder; checkFile decides whether that is allowed.
    return QDir::cleanPath(path);
}

QString resolveMediaFile(const QString &folder, const QString &name)
{
    const QString path = mediaPath(folder, name);
    if (path.isEmpty())
        return {};
    QString found = files::findFile(path);
    // The name as written is tried first, so a file that really has "%" in its name wins over the
    // decoded reading.
    if (found.isEmpty() && path.contains(QLatin1Char('%')))
        found = files::findFile(QUrl::fromPercentEncoding(path.toUtf8()));
    return found.isEmpty() ? path : found;
}

const QStringList &soundSuffixes()
{
    // Entries must be lower case, because suffixOf lowers the name's suffix before the comparison.
    // The dialog filter is built from the same list, so a new entry reaches both.
    static const QStringList suffixes = {QStringLiteral("wav"), QStringLiteral("flac"), QStringLiteral("ogg"),
                                         QStringLiteral("oga"), QStringLiteral("mp3")};
    return suffixes;
}

const QStringList &pictureSuffixes()
{
    static const QStringList suffixes = {QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                         QStringLiteral("gif"), QStringLiteral("bmp")};
    return suffixes;
}

namespace {
QString fileFilter(const QString &kind, const QStringList &suffixes)
{
    QStringList patterns;
    // Both spellings go in, for example "*.wav *.WAV", for file dialogs that match letter case.
    // The part after ";;" is a second filter that shows every file.
    for (const QString &suffix : suffixes)
        patterns << QStringLiteral("*.") + suffix << QStringLiteral("*.") + suffix.toUpper();
    return QStringLiteral("%1 (%2);;Все файлы (*)").arg(kind, patterns.join(QLatin1Char(' ')));
}
} // namespace

QString soundFileFilter()
{
    return fileFilter(QStringLiteral("Звуковые файлы"), soundSuffixes());
}

QString pictureFileFilter()
{
    return fileFilter(QStringLiteral("Картинки"), pictureSuffixes());
}

bool isSoundName(const QString &fileName)
{
    return soundSuffixes().contains(suffixOf(fileName));
}

bool isPictureName(const QString &fileName)
{
    const QString suffix = suffixOf(fileName);
    return !suffix.isEmpty() && pictureSuffixes().contains(suffix);
}

QString cleanText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Surrogate pairs are read as one code point, so a character beyond U+FFFF is kept or
        // dropped whole and never cut in half.
        const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        const char32_t code = pair ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1)) : text.at(i).unicode();
        if (!codepage::isInvisibleFormat(code)) {
            out += text.at(i);
            if (pair)
                out += text.at(i + 1);
        }
        i += pair ? 1 : 0;
    }
    // Trimming comes last because a removed mark can have hidden a space: in a zero-width space
    // followed by " кот", trimming first would leave the inner space.
    return out.trimmed();
}

QStringList unwritableCharacters(const QString &text)
{
    QStringList found;
    for (qsizetype i = 0; i < text.size();) {
        const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        const qsizetype length = pair ? 2 : 1;
        const QStringView character = QStringView(text).mid(i, length);
        i += length;
        const char32_t code = pair ? QChar::surrogateToUcs4(character.at(0), character.at(1)) : character.at(0).unicode();
        // Control characters other than tab are refused even though Windows-1251 has bytes for
        // them.
        const bool control = code < 32 && code != u'\t';
        if (!control && codepage::windows1251Byte(code) >= 0)
            continue;
        // Padded to at least four digits: ə is 259 in hexadecimal and is shown as U+0259, while
        // longer codes such as U+1F600 stay as they are.
        const QString codeText = QStringLiteral("U+") + QString::number(uint(code), 16).toUpper().rightJustified(4, QLatin1Char('0'));
        // A control character or a lone half of a pair shows as nothing, so only its code is named.
        const bool visible = !control && !(character.size() == 1 && character.at(0).isSurrogate());
        const QString named = visible ? QStringLiteral("«%1» (%2)").arg(character.toString(), codeText)
                                      : QStringLiteral("с кодом %1").arg(codeText);
        if (!found.contains(named))
            found.append(named);
        if (found.size() == 5) // enough to find them in the source; the first fixed shows the rest
            break;
    }
    return found;
}

} // namespace edit
