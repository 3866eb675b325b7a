/*
 * Turns a base folder into findings: problem, severity, place and what to do about it. BaseCheck
 * looks at the base folder's own files when it is made, then checkNextLesson hands one menu line
 * at a time to checkLesson, and checkBase runs that loop to its end. checkLesson counts the tasks,
 * lets checkTask judge each task's text, sound and picture, then makes the checks that need the
 * whole lesson: loudness, numbering, equal answers and too few tasks. The helpers write through a
 * Findings object that refers to the list being filled, so they return states and data rather than
 * findings. A file that cannot be read becomes a finding, and the check goes on with the next one.
 */
#include "teacher/lessons/checker.h"

#include "teacher/lessons/appendedfiles.h"
#include "teacher/lessons/loudnessfindings.h"

#include "lessonbase/encoding.h"
#include "lessonbase/lesson.h"
#include "lessonbase/questionpicture.h"
#include "platform/displaytext.h"
#include "platform/files.h"
#include "platform/ioerror.h"
#include "platform/plural.h"
#include "platform/textfile.h"
#include "sound/playable.h"
#include "sound/wavdecoder.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace check {

namespace {

// Texts of up to 40 UTF-16 units are shown whole; one of 41 becomes its first 40 and an ellipsis.
// This keeps a finding readable when a file's last line is very long.
QString quoted(const QString &text)
{
    const int shown = 40;
    return QStringLiteral("«") + (text.size() > shown ? text.left(shown) + QStringLiteral("…") : text) + QStringLiteral("»");
}

// The three forms are those Russian takes after numbers such as 1, 2 and 5.
QString tasksText(qint64 n)
{
    return counted(n, QStringLiteral("задание"), QStringLiteral("задания"), QStringLiteral("заданий"));
}

// What the editor offers for a task's sound and picture.
const QString soundButtons = QStringLiteral("Запишите его кнопкой «Записать» (Ctrl+R), возьмите «Из файла...» или нажмите "
                                            "«Озвучить текст» (Ctrl+Shift+T).");
const QString pictureButtons = QStringLiteral("Возьмите её «Из файла...» (Ctrl+Shift+I), вставьте из буфера обмена "
                                              "(Ctrl+Shift+V) или перетащите файл на задание.");

QString numberList(const QList<int> &numbers)
{
    QStringList texts;
    for (int n : numbers)
        texts.append(QString::number(n));
    return texts.join(QStringLiteral(", "));
}

// Collects the findings of one place (a lesson or the base folder).
struct Findings
{
    // Goes into each finding as its place; the base folder's own findings leave it empty.
    QString lesson;
    // A reference, so what is added lands directly in the report being built. That list must
    // outlive this object and must not be moved while it is in use.
    QList<Finding> &list;

    // The row is left at -1 because a lesson's check knows its menu line but not its position;
    // BaseCheck::checkNextLesson fills it in afterwards.
    void add(Severity severity, int task, const QString &problem, const QString &fix, const QString &inEditor = {})
    {
        list.append(Finding{lesson, -1, task, severity, problem, fix, inEditor});
    }
};

// The last line of a file's text as a reader that knows Windows-1251 only would show it.
QString lastLineIn1251(const QByteArray &bytes)
{
    // The text ends at the first Ctrl-Z, so bytes after it cannot supply the last line. As an
    // example of the result, «Кот» in UTF-8 is six bytes, and a reader that takes one byte per
    // character shows six characters, «РљРѕС‚».
    const qsizetype end = bytes.indexOf(textfile::ctrlZ);
    const QStringList lines = textfile::splitText(textfile::decode(end < 0 ? bytes : bytes.left(end)));
    return lines.isEmpty() ? QString() : lines.last();
}

// Reads a text file, noting when it cannot be read, is too large or is not Windows-1251 text;
// returns its lines. `complete` says whether they are all the lines the quiz reads (false for a
// file that cannot be read; a file cut at lesson::largestTextFile only when its text ends, with
// Ctrl-Z, within what was read).
QStringList readText(const QString &path, const QString &shownName, int task, Findings &out, bool *complete = nullptr)
{
    // Set before anything can fail, so the early return below leaves it false.
    if (complete)
        *complete = false;
    // At most lesson::largestTextFile bytes are asked for, so a huge file put in a lesson by
    // mistake costs no more than that.
    textfile::Head head;
    try {
        head = textfile::readHead(path, lesson::largestTextFile);
    } catch (const AppError &e) {
        // An unreadable file gives this one finding and no lines. Callers tell it from an empty
        // file by `complete`, or by the finding already in the list.
        out.add(Severity::Error, task, QStringLiteral("Файл %1 не читается (%2).").arg(shownName, e.message()),
                QStringLiteral("Проверьте права на файл или создайте его заново."));
        return {};
    }
    QByteArray bytes = head.bytes;
    // A Ctrl-Z within the part read ends the text there, so even a file that was cut can have its
    // true last line.
    const bool ended = head.whole() || bytes.contains(textfile::ctrlZ);
    // The size is reported even when the text did end early, since the whole file is still too
    // big. A cut text loses its unfinished line: «ab», CR, LF, «cd» has its last break at index 3
    // and keeps 4 bytes. With no break at all the index is -1 and nothing is kept.
    if (!head.whole()) {
        out.add(Severity::Error, task,
                QStringLiteral("Файл %1 слишком велик (%2): викторина читает его целиком, и ученик долго ждёт или "
                               "вовсе не увидит занятия. Проверено только начало файла.")
                    .arg(shownName, displaytext::byteSize(head.size)),
                task > 0 ? QStringLiteral("Оставьте в файле %1 только текст задания: ответ последней строкой, "
                                          "подсказку перед ним.").arg(shownName)
                         : QStringLiteral("Оставьте в файле %1 только названия занятий, по одному в строке.").arg(shownName));
        // A line cut in two is not judged.
        if (!ended)
            bytes.truncate(std::max(bytes.lastIndexOf('\r'), bytes.lastIndexOf('\n')) + 1);
    }
    if (complete)
        *complete = ended;
    // Split after the shortening above, so the lines returned and the encoding judged below come
    // from the same bytes.
    const QStringList lines = textfile::splitLines(bytes);
    // What a pupil would see of the file, for the encoding messages. They put the name and the
    // file's text in with one arg() call, so a «%1» inside the text is not taken for a
    // placeholder.
    const QString seen = quoted(lines.isEmpty() ? QString() : lines.last());
    switch (lesson::judgeEncoding(bytes)) {
    case lesson::TextEncoding::Utf8:
        // This quiz reads UTF-8 files right; copies of the quiz that read Windows-1251 only (an
        // older version, the classroom's Windows machines) show the same bytes garbled.
        out.add(Severity::Warning, task,
                QStringLiteral("Файл %1 записан в UTF-8, а не в Windows-1251: эта викторина покажет %2, "
                               "но викторина другой версии покажет %3.")
                    .arg(shownName, seen, quoted(lastLineIn1251(bytes))),
                QStringLiteral("Сохраните файл в кодировке Windows-1251 (в Блокноте: «ANSI»)."));
        break;
    case lesson::TextEncoding::Nonsense:
        // An error, where UTF-8 is only a warning: here this quiz too shows the text garbled.
        out.add(Severity::Error, task,
                QStringLiteral("Файл %1 не похож на текст в Windows-1251: ученик увидит %2.").arg(shownName, seen),
                QStringLiteral("Сохраните файл в кодировке Windows-1251 (в Блокноте: «ANSI»)."));
        break;
    case lesson::TextEncoding::Windows1251:
        break;
    }
    // The lines are returned even after an encoding finding, so the checks of the answer still run
    // on them.
    return lines;
}

// What the check decodes of a question's sound at most (64 MB of samples): six minutes at 44.1 kHz,
// far more than any question, so a longer one is still measured as far too long.
constexpr qint64 measuredFrames = qint64(1) << 24;

// A sound the quiz plays: missing, empty, too large or not decodable; decoded as the quiz's player
// decodes it, its first measuredFrames at most (kept in `decoded` when asked for; otherwise only
// its start is decoded).
FileState soundState(const QString &path, QString *found, qint64 *fileSize, std::optional<wav::Sound> *decoded)
{
    *found = files::findFile(path);
    // The name looked for is kept as the path, so a caller has something to show for a missing
    // file.
    if (found->isEmpty()) {
        *found = path;
        return FileState::Missing;
    }
    *fileSize = QFileInfo(*found).size();
    // The size is judged before any decoding, so neither an empty file nor one over the limit
    // reaches the decoder.
    if (*fileSize == 0)
        return FileState::Empty;
    if (*fileSize > largestPlayedFile)
        return FileState::TooLarge;
    // Without a place for the samples only playability is asked, which is how the feedback sounds
    // are checked; a task's sound is decoded because its loudness is measured later.
    if (!decoded)
        return soundIsPlayable(*found) ? FileState::Ok : FileState::Broken;
    std::optional<wav::Sound> sound = wav::decodeStart(*found, measuredFrames);
    // A file that decodes to no samples counts as broken too: it would play as silence. `decoded`
    // is filled only on the way to Ok, so a caller can take a value in it as proof of a usable
    // sound.
    if (!sound || sound->samples.isEmpty())
        return FileState::Broken;
    *decoded = std::move(sound);
    return FileState::Ok;
}

// `look` keeps its default values when the file is missing or lookAt throws; otherwise it carries
// the verdict, which tells apart cases that FileState joins.
FileState pictureState(const QString &path, QString *found, picture::Look *look)
{
    *found = files::findFile(path);
    if (found->isEmpty()) {
        *found = path;
        return FileState::Missing;
    }
    // A picture that cannot be read is treated like a damaged one, and the lesson's other tasks
    // are still checked.
    try {
        *look = picture::lookAt(*found);
    } catch (const AppError &) {
        return FileState::Broken;
    }
    look->image = QImage(); // the check keeps sizes, not pixels
    // Two verdicts share TooLarge, and checkTask reads the verdict again to word them differently.
    // Unchecked becomes Large, so it gives a warning and not an error.
    switch (look->verdict) {
    case picture::Look::Empty: return FileState::Empty;
    case picture::Look::Unreadable: return FileState::Broken;
    case picture::Look::FileTooLarge:
    case picture::Look::TooManyPixels: return FileState::TooLarge;
    case picture::Look::Unchecked: return FileState::Large;
    case picture::Look::Shown: break;
    }
    // A picture that opens can still be larger than the quiz shows; that too is only a warning.
    return picture::largerThanShown(look->size) ? FileState::Large : FileState::Ok;
}

// Adds at most one finding and hands the path and state back to the caller. `whenSilent` is the
// consequence put into the messages, which differs between a question and a feedback sound.
void checkSound(const QString &path, const QString &name, int task, Findings &out, const QString &whenSilent,
                QString *found, FileState *state, std::optional<wav::Sound> *decoded = nullptr)
{
    // Stays 0 when no file is found; it is printed only for TooLarge, where it has been set.
    qint64 size = 0;
    *state = soundState(path, found, &size, decoded);
    // The feedback sounds of the base folder (task 0) are no task's: the editor never shows them.
    const auto inEditor = [&](const QString &problem) {
        return task > 0 ? QStringLiteral("%1: %2. %3").arg(problem, whenSilent, soundButtons) : QString();
    };
    switch (*state) {
    case FileState::TooLarge:
        // No editor wording is given here, so Finding::editorText falls back to the problem and
        // fix.
        out.add(Severity::Error, task,
                QStringLiteral("Файл %1 слишком велик (%2): викторина держит весь звук в памяти, и на компьютере ученика "
                               "её может не хватить.")
                    .arg(name, displaytext::byteSize(size)),
                QStringLiteral("Запишите звук короче (вопрос звучит несколько секунд) и сохраните его как %1.").arg(name));
        break;
    case FileState::Missing:
        out.add(Severity::Error, task, QStringLiteral("Нет файла %1: %2.").arg(name, whenSilent),
                QStringLiteral("Положите звук в файл %1.").arg(name), inEditor(QStringLiteral("У задания нет звука")));
        break;
    case FileState::Empty:
        out.add(Severity::Error, task, QStringLiteral("Файл %1 пуст: %2.").arg(name, whenSilent),
                QStringLiteral("Запишите звук заново и сохраните его как %1.").arg(name), inEditor(QStringLiteral("Звук задания пуст")));
        break;
    case FileState::Broken:
        out.add(Severity::Error, task, QStringLiteral("Файл %1 не проигрывается (повреждён или это не WAV): %2.").arg(name, whenSilent),
                QStringLiteral("Сохраните звук заново в формате WAV (PCM)."), inEditor(QStringLiteral("Звук задания не проигрывается")));
        break;
    // Ok needs no finding, and soundState never gives Large, which is for pictures.
    default:
        break;
    }
}

// Task numbers of N.txt files in a folder, beyond `count`.
QList<int> numberedTextsAbove(const QString &folder, int count)
{
    QList<int> found;
    // Hidden files are asked for by name because QDir leaves them out of a plain file listing.
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    for (const QString &name : names) {
        QString extension;
        const int task = lesson::taskNumber(name, &extension);
        if (task > count && extension == QLatin1String(".txt"))
            found.append(task);
    }
    // std::unique drops only neighbouring repeats, so the numbers must be sorted first. The order
    // also serves the message, which lists them from low to high.
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

// Tells why numbered texts lie beyond the counted ones: the lesson is full, or a number is
// missing.
void checkNumbering(const QString &folder, int count, Findings &out)
{
    const QList<int> beyond = numberedTextsAbove(folder, count);
    if (beyond.isEmpty())
        return;
    // In a full lesson the extra tasks go unasked even without a gap, so the finding belongs to
    // the lesson (task 0) and names no missing file.
    if (count == lesson::maxTasks) {
        out.add(Severity::Warning, 0,
                QStringLiteral("В занятии больше %1 заданий: задания %2 никогда не спрашиваются.").arg(lesson::maxTasks).arg(numberList(beyond)),
                QStringLiteral("Перенесите их в другое занятие: в сетке только %1.")
                    .arg(counted(lesson::maxTasks, QStringLiteral("клетка"), QStringLiteral("клетки"), QStringLiteral("клеток"))));
        return;
    }
    // With 1.txt, 2.txt, 3.txt, 5.txt and 7.txt the count is 3, so the message names 4.txt as
    // missing and tasks 5, 7 as never asked. The finding's task is 4, a number that has no
    // TaskInfo in the lesson.
    out.add(Severity::Warning, count + 1,
            QStringLiteral("Нет файла %1.txt: задания %2 после пропуска никогда не спрашиваются.").arg(count + 1).arg(numberList(beyond)),
            QStringLiteral("Перенумеруйте задания подряд, без пропусков."));
}

// Compares each answer with the earlier ones, without regard to case or outer spaces: «Кот» and
// «кот » are the same to a pupil looking at the grid.
void checkAnswers(const QList<TaskInfo> &tasks, Findings &out)
{
    for (qsizetype i = 0; i < tasks.size(); ++i) {
        const QString answer = tasks.at(i).answer.trimmed();
        // Empty answers are no duplicates of each other; checkTask has already reported the text
        // they come from.
        if (answer.isEmpty())
            continue;
        for (qsizetype j = 0; j < i; ++j) {
            if (tasks.at(j).answer.trimmed().compare(answer, Qt::CaseInsensitive) == 0) {
                out.add(Severity::Error, tasks.at(i).number,
                        QStringLiteral("У заданий %1 и %2 один и тот же ответ %3: ученик не поймёт, какая клетка верная.")
                            .arg(tasks.at(j).number).arg(tasks.at(i).number).arg(quoted(answer)),
                        QStringLiteral("Сделайте ответы разными."));
                // One finding per task, against the first match: if tasks 1, 2 and 3 share an
                // answer, task 2 is reported with 1 and task 3 with 1, but not 3 with 2.
                break;
            }
        }
    }
}

// What the lesson's questions sound like, as far as the loudness meter could tell.
struct Measured
{
    // Holds only the sounds that were decoded and measured, so it can be shorter than the task
    // list; each entry carries its task number.
    QList<QuestionSound> sounds;
    // The error text of the first failed measurement, empty while measuring works. It also serves
    // as the switch that stops further attempts.
    QString meterMissing;
};

// The first failure ends the measuring for the lesson, so the same error is not met again for each
// task. checkLesson then reports that one failure and leaves the loudness measured so far unused.
void measure(int task, const wav::Sound &sound, Measured &measured)
{
    if (!measured.meterMissing.isEmpty())
        return;
    try {
        measured.sounds.append({task, edit::measureLoudness(edit::monoSound(sound), edit::PeakMeasure::Quick)});
    } catch (const AppError &e) {
        measured.meterMissing = e.message();
    }
}

// Reads the three files of task `n` in the order text, sound, picture, which is also the order of
// their findings. The TaskInfo is returned whatever was wrong, so the window can list the task.
TaskInfo checkTask(const QString &folder, int n, Findings &out, Measured &measured)
{
    TaskInfo task;
    task.number = n;
    const QString txt = QString::number(n) + QStringLiteral(".txt");

    bool complete = false;
    // When the text is incomplete the answer stays empty, because the last line read need not be
    // the file's last line.
    const QStringList lines = readText(lesson::taskFile(folder, n, QStringLiteral(".txt")), txt, n, out, &complete);
    // The grid shows the last line, as the quiz reads it (lesson::loadTasks).
    if (complete && !lines.isEmpty())
        task.answer = lines.last();
    const QString typeAnswer = QStringLiteral("В тексте задания нет ответа: клетка %1 останется пустой. Впишите ответ последней "
                                              "строкой текста.").arg(n);
    // A text cut off by the read is not judged: it is reported as too large instead.
    if (complete && lines.isEmpty()) {
        out.add(Severity::Error, n, QStringLiteral("Файл %1 пуст: клетка %2 останется пустой.").arg(txt).arg(n),
                QStringLiteral("Впишите ответ последней строкой файла %1.").arg(txt), typeAnswer);
    } else if (complete && lines.last().trimmed().isEmpty()) {
        // More than one line means that the answer may stand above a trailing blank line, so the
        // advice is to delete that line. A single blank line holds no answer at all, and the
        // advice is to write one.
        if (lines.size() > 1)
            out.add(Severity::Error, n, QStringLiteral("Последняя строка файла %1 пустая: клетка %2 останется пустой.").arg(txt).arg(n),
                    QStringLiteral("Удалите пустую строку в конце файла: ответ должен быть последней строкой."),
                    QStringLiteral("Последняя строка текста задания пустая: клетка %1 останется пустой. Сохраните текст "
                                   "заново (Ctrl+S): пустые строки в конце уйдут, ответом станет последняя строка с текстом.")
                        .arg(n));
        else
            out.add(Severity::Error, n, QStringLiteral("В файле %1 нет ответа: клетка %2 останется пустой.").arg(txt).arg(n),
                    QStringLiteral("Впишите ответ последней строкой файла %1.").arg(txt), typeAnswer);
    }

    const QString wav = QString::number(n) + QStringLiteral(".wav");
    // The samples are freed when this function returns, so the check holds one task's sound at a
    // time, however many tasks the lesson has.
    std::optional<wav::Sound> sound;
    checkSound(lesson::taskFile(folder, n, QStringLiteral(".wav")), wav, n, out, QStringLiteral("вопрос не прозвучит"),
               &task.soundPath, &task.sound, &sound);
    // Set only when the state is Ok, so a broken or missing sound does not reach the loudness
    // meter.
    if (sound)
        measure(n, *sound, measured);

    const QString bmp = QString::number(n) + QStringLiteral(".bmp");
    picture::Look look;
    // The bounds on file and picture size are applied by picture::lookAt; its pixels have been
    // dropped by the time this returns.
    task.picture = pictureState(lesson::taskFile(folder, n, QStringLiteral(".bmp")), &task.picturePath, &look);
    task.pictureSize = look.size;
    const QString stale = QStringLiteral("при этом вопросе останется прежняя картинка и не пойдёт полоса времени");
    const QString shrink = QStringLiteral("Уменьшите её до %1×%2 или меньше (редактор занятий делает это сам).")
                               .arg(picture::largestShown.width())
                               .arg(picture::largestShown.height());
    switch (task.picture) {
    case FileState::TooLarge:
        if (look.verdict == picture::Look::TooManyPixels)
            out.add(Severity::Error, n,
                    QStringLiteral("Картинка %1 размером %2×%3 слишком велика, чтобы её показать: %4.")
                        .arg(bmp).arg(look.size.width()).arg(look.size.height()).arg(stale),
                    shrink);
        else
            out.add(Severity::Error, n,
                    QStringLiteral("Файл картинки %1 слишком велик (%2): викторина читает его целиком при каждом вопросе, "
                                   "и ученик долго ждёт или картинки не увидит.")
                        .arg(bmp, displaytext::byteSize(look.fileSize)),
                    shrink + QStringLiteral(" Сохраните её заново в формате BMP."));
        break;
    case FileState::Missing:
        out.add(Severity::Error, n, QStringLiteral("Нет файла %1: %2.").arg(bmp, stale),
                QStringLiteral("Положите картинку в файл %1.").arg(bmp),
                QStringLiteral("У задания нет картинки: %1. %2").arg(stale, pictureButtons));
        break;
    case FileState::Empty:
    case FileState::Broken:
        out.add(Severity::Error, n, QStringLiteral("Картинка %1 не открывается (пустая, повреждена или это не BMP): %2.").arg(bmp, stale),
                QStringLiteral("Сохраните картинку заново в формате BMP."),
                QStringLiteral("Картинка задания не открывается: %1. %2").arg(stale, pictureButtons));
        break;
    case FileState::Large:
        out.add(Severity::Warning, n,
                QStringLiteral("Картинка %1 размером %2×%3 больше, чем окно викторины может показать: она медленно показывается.")
                    .arg(bmp).arg(task.pictureSize.width()).arg(task.pictureSize.height()),
                shrink,
                QStringLiteral("Картинка задания размером %1×%2 больше, чем окно викторины может показать: она медленно "
                               "показывается. Возьмите её заново «Из файла...»: редактор уменьшит её сам.")
                    .arg(task.pictureSize.width()).arg(task.pictureSize.height()));
        break;
    default:
        break;
    }
    return task;
}

} // namespace

// The base folder's findings come first, then each lesson's in menu order. The window's table of
// findings shows them in this order.
QList<Finding> BaseReport::allFindings() const
{
    QList<Finding> all = baseFindings;
    for (const LessonInfo &lesson : lessons)
        all += lesson.findings;
    return all;
}

// Joins the lists anew on every call, so the result follows the report as lessons are added to it.
int BaseReport::count(Severity severity) const
{
    const QList<Finding> all = allFindings();
    return int(std::count_if(all.begin(), all.end(), [severity](const Finding &f) { return f.severity == severity; }));
}

// Can be called on its own for one lesson; its findings then have the row -1. An empty menu line,
// a missing folder and a lesson without tasks each end the check early with a single finding, as
// nothing further could be judged. At the end the findings are ordered by task, those about the
// whole lesson (task 0) first.
LessonInfo checkLesson(const QString &baseDir, const QString &menuLine)
{
    LessonInfo info;
    info.menuLine = menuLine;
    Findings out{menuLine, info.findings};

    const QString path = lesson::lessonFolder(baseDir, menuLine);
    info.folder = files::findFolder(path);
    if (menuLine.isEmpty()) {
        out.add(Severity::Error, 0, QStringLiteral("Пустая строка в menu.txt: ученик увидит пустой пункт списка."),
                QStringLiteral("Удалите пустую строку из menu.txt."));
        return info;
    }
    if (info.folder.isEmpty()) {
        QString fix = QStringLiteral("Исправьте строку в menu.txt или создайте папку с таким именем.");
        // A line break left inside a menu line means that the splitting did not take a lone LF as
        // a line end, so several folder names are stuck together in one line. The advice is then
        // about the line ends and not the name.
        if (menuLine.contains(QLatin1Char('\n')))
            fix = QStringLiteral("Строки menu.txt разделены одним LF: сохраните файл с концами строк CR LF (как в Windows).");
        out.add(Severity::Error, 0, QStringLiteral("Строка menu.txt %1 не называет ни одной папки: занятие будет пустым.").arg(quoted(menuLine)), fix);
        return info;
    }

    // Each task file is read by its own check, within bounds; an unreadable one is reported there.
    const int count = lesson::countTasks(info.folder);
    // The numbering starts at 1, so without 1.txt the lesson is empty even if it has 2.txt.
    if (count == 0) {
        out.add(Severity::Error, 0, QStringLiteral("В папке занятия нет файла 1.txt: занятие пусто."),
                QStringLiteral("Задания нумеруются с 1: 1.txt, 2.txt, …"),
                QStringLiteral("Занятие пока пустое: ученик увидит пустую таблицу. Добавьте первое задание кнопкой "
                               "«Новое задание» (Ctrl+N)."));
        return info;
    }
    // Shared by the lesson's tasks, because the loudness findings are made once from all the
    // sounds measured.
    Measured measured;
    for (int n = 1; n <= count; ++n)
        info.tasks.append(checkTask(info.folder, n, out, measured));
    // Either the loudness findings or the single note that it could not be measured, never both.
    if (measured.meterMissing.isEmpty())
        out.list += loudnessFindings(menuLine, measured.sounds);
    else
        out.list.append(loudnessNotMeasured(menuLine, measured.meterMissing));
    checkNumbering(info.folder, count, out);
    // Needs the finished task list, so it comes after the loop above.
    checkAnswers(info.tasks, out);
    // With 7 tasks the text reads «7 заданий» against «10 вопросов»; with 10 or more nothing is
    // said.
    if (count < questionsPerExercise)
        out.add(Severity::Information, 0,
                QStringLiteral("В занятии %1, а в упражнении %2: некоторые вопросы повторятся.")
                    .arg(tasksText(count), counted(questionsPerExercise, QStringLiteral("вопрос"), QStringLiteral("вопроса"),
                                                         QStringLiteral("вопросов"))),
                QStringLiteral("Добавьте задания, если повторы не нужны."),
                QStringLiteral("В занятии %1, а в упражнении %2: некоторые вопросы повторятся. Добавьте задания кнопкой "
                               "«Новое задание» (Ctrl+N), если повторы не нужны.")
                    .arg(tasksText(count), counted(questionsPerExercise, QStringLiteral("вопрос"), QStringLiteral("вопроса"),
                                                         QStringLiteral("вопросов"))));
    // The findings of a task stay together, in task order.
    std::stable_sort(info.findings.begin(), info.findings.end(), [](const Finding &a, const Finding &b) { return a.task < b.task; });
    return info;
}

// Does the work that belongs to no lesson. The lessons themselves wait for checkNextLesson, so the
// report holds none yet when this ends.
BaseCheck::BaseCheck(const QString &baseDir)
{
    m_report.baseDir = baseDir;
    // No lesson name, and the row stays -1: that is how the window and findingLine know a finding
    // of the base folder.
    Findings out{QString(), m_report.baseFindings};

    m_report.hasMenu = lesson::hasMenu(baseDir);
    if (!m_report.hasMenu) {
        out.add(Severity::Error, 0, QStringLiteral("Нет файла menu.txt: ученик не увидит ни одного занятия."),
                QStringLiteral("Создайте menu.txt: по одной папке занятия в строке."));
    } else {
        // `complete` is not asked for: when the menu was cut for its size, the whole lines that
        // were read are still checked.
        m_menu = readText(lesson::menuPath(baseDir), QStringLiteral("menu.txt"), 0, out);
        // Only readText has written to the list so far, so an unreadable menu is not called empty
        // as well.
        if (m_menu.isEmpty() && out.list.isEmpty())
            out.add(Severity::Error, 0, QStringLiteral("Файл menu.txt пуст: ученик не увидит ни одного занятия."),
                    QStringLiteral("Впишите в menu.txt папки занятий, по одной в строке."));
        // The warning is made before the list is shortened, as it names the full number: 1200
        // lines give «1200» and «1000», and then 1000 lessons are checked. done() compares with
        // the shortened list.
        if (m_menu.size() > checkedMenuLines) {
            out.add(Severity::Warning, 0,
                    QStringLiteral("Строк в menu.txt: %1; проверены только первые %2.").arg(m_menu.size()).arg(checkedMenuLines),
                    QStringLiteral("Оставьте в menu.txt только занятия, которые нужны ученикам."));
            m_menu = m_menu.mid(0, checkedMenuLines);
        }
    }

    const QString whenSilent = QStringLiteral("ученик не услышит этот сигнал");
    for (const QString &name : lesson::feedbackSounds) {
        // checkSound has to be given these, but nothing here uses them; the findings are all that
        // is kept.
        QString found;
        FileState state;
        checkSound(files::joinPath(baseDir, name), name, 0, out, whenSilent, &found, &state);
    }
    out.list += appendedFileFindings(baseDir);
}

// Does nothing once the menu is used up, so an extra call is harmless.
void BaseCheck::checkNextLesson()
{
    if (done())
        return;
    // One LessonInfo is appended for each menu line, even an empty or wrong one, so the index in
    // `lessons` is also the row in the menu.
    m_report.lessons.append(checkLesson(m_report.baseDir, m_menu.at(m_next++)));
    // The row tells apart two menu lines with the same text, which the lesson's name alone cannot
    // do.
    for (Finding &f : m_report.lessons.last().findings)
        f.lessonRow = int(m_report.lessons.size() - 1);
}

// Without menu.txt, or with an empty one, the loop does not run and the report holds only the base
// folder's findings.
BaseReport checkBase(const QString &baseDir)
{
    BaseCheck check(baseDir);
    while (!check.done())
        check.checkNextLesson();
    return check.report();
}

QString severityName(Severity severity)
{
    switch (severity) {
    case Severity::Error: return QStringLiteral("ошибка");
    case Severity::Warning: return QStringLiteral("предупреждение");
    case Severity::Information: return QStringLiteral("сведения");
    }
    // Reached only by a value outside the enum.
    return {};
}

QString findingLine(const Finding &finding)
{
    const QString dash = QStringLiteral("-");
    QString lesson = finding.lesson;
    // Line breaks and tabs in the lesson's name become spaces, because they separate the records
    // and the fields of the output.
    lesson.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\t'), QLatin1Char(' '));
    // Row -1 gives «-». An empty menu line is named by its place counted from 1, so row 2 gives
    // «(пустая строка 3)».
    if (finding.lessonRow < 0)
        lesson = dash;
    else if (lesson.isEmpty())
        lesson = QStringLiteral("(пустая строка %1)").arg(finding.lessonRow + 1);
    return QStringList{lesson, finding.task > 0 ? QString::number(finding.task) : dash,
                       severityName(finding.severity), finding.text()}
        .join(QLatin1Char('\t'));
}

} // namespace check
