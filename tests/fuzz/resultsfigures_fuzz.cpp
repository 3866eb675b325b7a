// The Results page's data on any two files: the results file and the answers file read through
// their followed logs (also as if they had grown in three steps), joined, and summed up into the
// score bands, a pupil's points and the figures per question, with what must hold of any bytes:
// the grown files read as the whole ones do; the join pairs only lines and records with the same
// fields as the results file holds them; at most maxBands + 2 bands, holding every readable line
// once, each in its own; the pupil chart's axes a handful of ticks; at most one row per grid cell,
// no count below zero; a pupil's key and a text made for the screen are stable and show no
// steering character; nothing crashes, nothing overflows (the build has UndefinedBehaviorSanitizer).
//
// Input: the results file's bytes, a NUL, the answers file's bytes. The first byte also chooses
// where the files are cut for the growing reads.
#include "lessonbase/resultline.h"
#include "platform/plaintext.h"
#include "teacher/results/answersjoin.h"
#include "teacher/results/answerslog.h"
#include "teacher/results/chartscale.h"
#include "teacher/results/pupils.h"
#include "teacher/results/questionstats.h"
#include "teacher/results/resultslog.h"
#include "teacher/results/summary.h"

#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

QString scratch(const char *name)
{
    const QByteArray dir = ::access("/dev/shm", W_OK) == 0 ? QByteArray("/dev/shm") : QByteArray("/tmp");
    return QString::fromLocal8Bit(dir + "/velgo-figures-fuzz-" + QByteArray::number(::getpid()) + "-" + name);
}

void writeFile(const QString &path, const QByteArray &bytes, bool append)
{
    const int fd = ::open(path.toLocal8Bit().constData(), O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC), 0644);
    if (fd < 0 || ::write(fd, bytes.constData(), size_t(bytes.size())) != ssize_t(bytes.size()))
        abort();
    ::close(fd);
}

void check(bool holds)
{
    if (!holds)
        abort();
}

// Whether `shown` holds no character that would steer the text instead of showing (worked out
// here apart from the code under test).
bool plain(const QString &shown)
{
    for (const char32_t c : shown.toUcs4()) {
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F || c == 0x2028 || c == 0x2029
            || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069))
            return false;
    }
    return true;
}

// The file read whole, and read as it grows in three pieces.
template<typename Log>
void readBoth(const QString &path, const QByteArray &bytes, qsizetype cut1, qsizetype cut2, Log &whole, Log &grown)
{
    writeFile(path, bytes.first(cut1), false);
    grown.refresh();
    writeFile(path, bytes.sliced(cut1, cut2 - cut1), true);
    grown.refresh();
    writeFile(path, bytes.sliced(cut2), true);
    grown.refresh();
    whole.refresh();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray input(reinterpret_cast<const char *>(data) + 1, qsizetype(size) - 1);
    const qsizetype nul = input.indexOf('\0');
    const QByteArray resultsBytes = nul < 0 ? input : input.first(nul);
    const QByteArray answersBytes = nul < 0 ? QByteArray() : input.sliced(nul + 1);
    auto cutsOf = [&](const QByteArray &bytes) {
        const qsizetype a = bytes.isEmpty() ? 0 : (data[0] & 0x0F) * bytes.size() / 15;
        const qsizetype b = a + (bytes.size() - a) * (data[0] >> 4) / 15;
        return std::pair{a, b};
    };

    // The results file: its lines the same, read whole or grown.
    static const QString resultsPath = scratch("rezultat.txt");
    const auto [r1, r2] = cutsOf(resultsBytes);
    ResultsLog wholeLines(resultsPath), grownLines(resultsPath);
    readBoth(resultsPath, resultsBytes, r1, r2, wholeLines, grownLines);
    check(grownLines.records().size() == wholeLines.records().size());
    check(grownLines.ctrlZLine() == wholeLines.ctrlZLine());
    const bool ascii = std::all_of(resultsBytes.begin(), resultsBytes.end(), [](char c) { return uchar(c) < 0x80; });
    for (qsizetype i = 0; ascii && i < wholeLines.records().size(); ++i)
        check(grownLines.records().at(i).line == wholeLines.records().at(i).line);
    for (const results::ResultRecord &r : wholeLines.records())
        check(r.line.size() <= ResultsLog::maxLineBytes);
    // Read again unchanged: nothing new.
    check(!wholeLines.refresh().changed);

    // The answers file: its records the same, read whole or grown.
    static const QString answersPath = scratch("otvety.jsonl");
    const auto [a1, a2] = cutsOf(answersBytes);
    AnswersLog wholeRecords(answersPath), grownRecords(answersPath);
    readBoth(answersPath, answersBytes, a1, a2, wholeRecords, grownRecords);
    check(grownRecords.records().size() == wholeRecords.records().size());
    check(grownRecords.skipped() == wholeRecords.skipped());
    check(!wholeRecords.refresh().changed);
    check(wholeRecords.bytesToRead() == 0);

    const QList<results::ResultRecord> &lines = wholeLines.records();
    const QList<answers::Record> &records = wholeRecords.records();

    // The join: the same at once as in three steps, lines and records taken in turn; every pair
    // has the same four fields.
    const answersjoin::Join join = answersjoin::join(lines, records);
    answersjoin::Joiner joiner;
    for (const int step : {data[0] & 0x0F, data[0] >> 4, 15}) {
        joiner.addLines(lines.first(std::max(joiner.lineRecord().size(), lines.size() * step / 15)));
        joiner.addRecords(records.first(records.size() * step / 15));
    }
    check(joiner.lineRecord() == join.lineRecord && joiner.unfinished() == join.unfinished);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int r = join.lineRecord.at(i);
        if (r < 0)
            continue;
        const results::ResultRecord &l = lines.at(i);
        const answers::Record &rec = records.at(r);
        check(l.ok && rec.finished && l.score == rec.score && results::asWritten(l.name) == results::asWritten(rec.name)
              && results::asWritten(l.dateText) == results::asWritten(rec.date));
    }

    // The score bands.
    QList<const results::ResultRecord *> all;
    qsizetype readable = 0;
    for (const results::ResultRecord &l : lines) {
        all.append(&l);
        readable += l.ok ? 1 : 0;
    }
    const QList<summary::Band> bands = summary::scoreBands(all);
    check(bands.size() <= summary::maxBands + 2);
    qsizetype counted = 0;
    for (qsizetype i = 0; i < bands.size(); ++i) {
        const summary::Band &b = bands.at(i);
        check(b.from <= b.to && b.count >= 0 && !b.label.isEmpty());
        if (i > 0)
            check(bands.at(i - 1).to + 1 == b.from || bands.at(i - 1).kind != summary::Band::Range || b.kind != summary::Band::Range);
        counted += b.count;
    }
    check(counted == readable);
    for (const results::ResultRecord &l : lines) {
        if (!l.ok)
            continue;
        const auto in = std::find_if(bands.begin(), bands.end(), [&](const summary::Band &b) { return l.score >= b.from && l.score <= b.to; });
        check(in != bands.end());
    }

    // One pupil, one key; the points of a pupil are that pupil's.
    pupils::Spellings spellings;
    for (const results::ResultRecord &l : lines) {
        if (!l.ok)
            continue;
        const QString key = pupils::pupilKey(l.name);
        check(pupils::pupilKey(key) == key);
        spellings.add(l.name);
        check(pupils::pupilKey(spellings.shownFor(l.name)) == key);
        check(results::asWritten(results::asWritten(l.name)) == results::asWritten(l.name));
        check(plain(plaintext::visible(l.name)));
    }
    if (readable > 0) {
        const auto first = std::find_if(lines.begin(), lines.end(), [](const results::ResultRecord &l) { return l.ok; });
        qsizetype dated = 0;
        for (const results::ResultRecord &l : lines)
            dated += l.ok && l.date.isValid() && pupils::pupilKey(l.name) == pupils::pupilKey(first->name) ? 1 : 0;
        const QList<summary::Point> points = summary::pupilScores(all, first->name);
        check(points.size() == dated);
        // The pupil chart's axes: a handful of ticks, whatever the scores and the dates.
        if (!points.isEmpty()) {
            double low = 0, high = 20;
            for (const summary::Point &p : points) {
                low = std::min(low, double(p.score));
                high = std::max(high, double(p.score) + std::max(1.0, double(p.score) / 20));
            }
            check(chartscale::nice(low, high, 6).ticks() <= 7);
            check(chartscale::timeTicks(points.first().at, points.last().at, 6).size() <= 7);
        }
    }

    // The figures per question, with a grid that names every cell.
    static const lessongrids::Grid grid = [] {
        lessongrids::Grid g;
        g.count = 30;
        for (int n = 1; n <= g.count; ++n)
            g.texts[n] = QStringLiteral("ячейка-текст %1").arg(n);
        return g;
    }();
    QList<const answers::Record *> lesson;
    qsizetype asked = 0;
    for (const answers::Record &r : records) {
        lesson.append(&r);
        for (const answers::Question &q : r.questions)
            asked += q.taskNo >= 1 && q.taskNo <= lesson::maxTasks ? 1 : 0;
    }
    for (const bool withGrid : {false, true}) {
        const QList<questionstats::TaskFigures> figures =
            questionstats::taskFigures(lesson, withGrid ? questionstats::GridOf([](const QString &) { return &grid; })
                                                        : questionstats::GridOf());
        check(figures.size() <= lesson::maxTasks);
        qsizetype sum = 0;
        for (const questionstats::TaskFigures &f : figures) {
            check(f.taskNo >= 1 && f.taskNo <= lesson::maxTasks);
            check(f.asked > 0 && f.rightFirst >= 0 && f.rightFirst <= f.asked && f.wrongChoices >= 0 && f.hints >= 0
                  && f.silent >= 0 && f.silent <= f.asked && f.medianMs >= -1);
            check(f.confusedCell >= 0 && f.confusedCell <= lesson::maxTasks);
            if (withGrid && f.confusedCell != 0)
                check(f.confusedAnswer == (f.confusedCell > grid.count ? QString() : grid.texts[f.confusedCell]));
            sum += f.asked;
            for (const QString &text : questionstats::rowTexts(f))
                check(plain(text) && text.size() < 4000);
        }
        check(sum == asked);
    }
    return 0;
}
