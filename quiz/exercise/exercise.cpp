#include "quiz/exercise/exercise.h"

#include "lessonbase/resultline.h"
#include "platform/displaytext.h"
#include "platform/files.h"

#include <QDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>

namespace exercise {

int drawNumber(RandomSource &random, int n)
{
    const int x = int(std::floor(random.next() * (n + 1)));
    return x == 0 ? 1 : x;
}

std::array<int, 10> Do9(RandomSource &random, int n)
{
    random.reseed();
    std::array<int, 10> order{};
    for (int &number : order)
        number = drawNumber(random, n);
    return order;
}

std::array<int, 10> Do10(RandomSource &random, int n)
{
    if (n <= 10)
        return Do9(random, n);
    random.reseed();
    // The unfilled entries hold 0, which no draw gives, so comparing with all ten is harmless.
    std::array<int, 10> order{};
    for (std::size_t stored = 0; stored < order.size();) {
        const int number = drawNumber(random, n);
        if (std::find(order.begin(), order.end(), number) == order.end())
            order[stored++] = number;
    }
    return order;
}

QString scoreLine(int bank)
{
    return QStringLiteral("Вы  набрали  ") + QString::number(bank) + QStringLiteral("  баллов !");
}

} // namespace exercise

Exercise::Exercise(RandomSource &random, Clock &clock)
    : m_random(random)
    , m_clock(clock)
{
}

QString Exercise::baseFile(const QString &name) const
{
    return files::joinPath(m_baseDir, name);
}

void Exercise::load(const QString &pupilName, const QString &baseDir)
{
    m_pupilName = pupilName;
    m_baseDir = baseDir;
    m_bank = 0;
}

int Exercise::loadLesson(const QString &lessonDir, const QString &menuEntry)
{
    m_lessonDir = lessonDir;
    // Announced before it is read: a renumbering under way is waited for, never read half done.
    presence::Announcement playing = lessonplay::announce(lessonDir);
    m_taskCount = lesson::loadTasks(lessonDir, m_taskText);
    m_playing = m_taskCount > 0 ? std::move(playing) : presence::Announcement();
    const QString folder = QDir(m_baseDir).relativeFilePath(lessonDir);
    m_lesson = {displaytext::cut(menuEntry), folder.isEmpty() ? QStringLiteral(".") : folder, m_taskCount};
    return m_taskCount;
}

void Exercise::begin()
{
    const std::array<int, 10> drawn =
        m_taskCount <= 10 ? exercise::Do9(m_random, m_taskCount) : exercise::Do10(m_random, m_taskCount);
    std::copy(drawn.begin(), drawn.end(), m_order.begin() + 1);
    m_questionNo = 0;
    m_sheet.begin(m_clock.now(), m_lesson, QList<int>(drawn.begin(), drawn.end()));
}

Exercise::Question Exercise::next()
{
    ++m_questionNo;
    if (m_questionNo >= 11) {
        m_sheet.stopAsking();
        return {true, {}, {}, {}};
    }
    const int task = m_order[m_questionNo];
    m_taskNo = QString::number(task);
    // A cell shows the start of a long answer; the record keeps no more than that.
    m_sheet.ask(m_clock.now(), task, displaytext::cut(lesson::taskText(m_taskText, task)));
    return {false, m_taskNo, questionSound(), lesson::taskFile(m_lessonDir, m_taskNo, QStringLiteral(".bmp"))};
}

Exercise::Judgement Exercise::judge(int cell)
{
    Judgement j;
    // The numbers are compared as texts, as the expected one is kept: before the first question
    // nothing equals it.
    j.right = m_taskNo == QString::number(cell);
    j.sound = baseFile(j.right ? lesson::rightSound : lesson::wrongSound);
    m_bank += j.right ? exercise::rightStep : exercise::wrongStep;
    m_sheet.choice(m_clock.now(), cell, j.right);
    if (m_questionNo >= 1 && m_questionNo <= 10)
        j.heart = m_questionNo;
    // Right after the end the score still changes, but nothing is shown.
    if (m_questionNo != 11)
        j.caption = j.right ? QStringLiteral("МОЛОДЕЦ !") : QStringLiteral("ВНИМАТЕЛЬНЕЙ !");
    return j;
}

QString Exercise::hint()
{
    bool ok = false;
    int n = m_taskNo.toInt(&ok);
    if (!ok)
        n = 1;
    m_bank += exercise::hintStep;
    m_sheet.hint();
    return lesson::taskText(m_taskText, n);
}

QString Exercise::questionSound() const
{
    return lesson::taskFile(m_lessonDir, m_taskNo, QStringLiteral(".wav"));
}

QString Exercise::repeat()
{
    m_sheet.repeat();
    return questionSound();
}

void Exercise::soundStarted(SoundOutcome outcome)
{
    m_sheet.soundStarted(m_clock.now(), outcome);
}

QString Exercise::finish(const regional::RegionalSettings &settings)
{
    if (m_pupilName.isEmpty())
        m_pupilName = QString::fromUtf16(results::unknownPupil);
    const QDateTime at = m_clock.now();
    const QString line = results::resultLine(at, m_pupilName, m_bank, settings);
    results::appendResultLine(results::filePath(m_baseDir), line);
    closeRecord(at, true, settings);
    return exercise::scoreLine(m_bank);
}

void Exercise::leave(const regional::RegionalSettings &settings)
{
    closeRecord(m_clock.now(), false, settings);
}

// The record carries the date, time, name and score as the results file holds them once the line
// is written (or would hold them at `at`): a name in another alphabet reaches the line in
// Windows-1251, "?" for each letter it lacks, and the record keeps both that and the name as
// typed. It is an addition for the teacher: whatever goes wrong with it, the pupil sees nothing
// and the result line stays as written.
void Exercise::closeRecord(const QDateTime &at, bool finished, const regional::RegionalSettings &settings)
{
    if (!m_sheet.isOpen())
        return;
    const QString name = m_pupilName.isEmpty() ? QString::fromUtf16(results::unknownPupil) : m_pupilName;
    answers::Record record = m_sheet.close(at, finished, results::asWritten(regional::formatDate(at.date(), settings)),
                                           results::asWritten(regional::formatTime(at.time(), settings)),
                                           results::asWritten(name), m_bank);
    if (record.name != name)
        record.typed = name;
    const QString path = answers::filePath(m_baseDir);
    try {
        answers::appendRecord(path, record);
        m_answersTrouble.clear();
    } catch (const std::exception &error) {
        const QString trouble = QStringLiteral("the record of this exercise was not added to %1: %2")
                                    .arg(QDir::toNativeSeparators(path), QString::fromUtf8(error.what()));
        if (trouble != m_answersTrouble)
            std::fprintf(stderr, "answers: %s\n", qPrintable(trouble));
        m_answersTrouble = trouble;
    }
}
