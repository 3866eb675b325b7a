#include "teacher/editor/lessonbuild.h"

#include "lessonbase/lesson.h"
#include "platform/ioerror.h"
#include "platform/scratchfolder.h"
#include "platform/textfile.h"
#include "teacher/editor/lessonarchive.h"
#include "teacher/editor/loudness/loudness.h"
#include "teacher/editor/newlesson.h"
#include "teacher/editor/pictureimport.h"
#include "teacher/editor/tasks.h"

#include <QFileInfo>
#include <QThread>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace edit {

namespace {

// What the workers make of one task.
struct Made
{
    QByteArray wav;
    QByteArray bmp;
    QString soundNote;   // the task's sound file could not be taken: why
    QString pictureNote; // nor its picture
    QString failure;     // the task cannot be made at all
};

QString fileName(const QString &path)
{
    return QFileInfo(path).fileName();
}

// The task's own sound file, levelled; or, when there is none, the sound spoken for it.
void makeSound(const NewTask &task, const std::optional<MonoSound> &spoken, Made &out)
{
    if (spoken) {
        out.wav = toWav(levelQuestion(*spoken));
        return;
    }
    try {
        out.wav = toWav(levelQuestion(importSound(task.soundFile)));
    } catch (const AppError &e) {
        out.soundNote = QStringLiteral("Звук «%1» не взят: %2 Вопрос озвучен синтезатором речи.").arg(fileName(task.soundFile), e.message());
    }
}

void makePicture(const NewTask &task, Made &out)
{
    if (task.pictureFile.isEmpty())
        return;
    try {
        out.bmp = toBmp(fitForQuiz(importPicture(task.pictureFile)));
    } catch (const AppError &e) {
        out.pictureNote = QStringLiteral("Картинка «%1» не взята: %2 Задание осталось без картинки.").arg(fileName(task.pictureFile), e.message());
    }
}

// The worker threads, stopped and joined however the caller leaves.
class Workers
{
public:
    ~Workers()
    {
        stop = true;
        for (std::thread &t : threads)
            t.join();
    }
    std::vector<std::thread> threads;
    std::atomic<bool> stop{false};
    std::atomic<int> next{0};
    std::mutex mutex;
    std::condition_variable finished;
    int done = 0; // under `mutex`
};

void writeInto(files::ScratchFolder &folder, const QString &name, const QByteArray &bytes)
{
    files::ScratchFolder::NewFile file = folder.createFile(name);
    file.write(bytes.constData(), bytes.size());
    file.finish();
}

} // namespace

NewTask NewTask::from(const TaskDraft &draft)
{
    NewTask task;
    task.origin = draft.origin;
    task.lines = draft.taskLines();
    task.spoken = draft.textToSpeak();
    task.soundFile = draft.soundFile;
    task.pictureFile = draft.pictureFile;
    return task;
}

QString NewTask::textToSpeak() const
{
    if (!spoken.trimmed().isEmpty())
        return spoken;
    // The hint lines when there are any, else the answer: what "Озвучить текст" reads too.
    QStringList said = lines;
    if (said.size() > 1)
        said.removeLast();
    return said.join(u' ');
}

LessonBuild::LessonBuild(const QString &baseDir, const QList<NewTask> &tasks, const SpeechVoice &voice, const BuildProgress &progress)
    : WaitingLesson(baseDir)
{
    const int n = int(tasks.size());
    if (n == 0)
        throw AppError(QStringLiteral("Ни одна строка не стала заданием: занятие не создано."));
    if (n > lesson::maxTasks)
        throw AppError(LessonTasks::fullMessage());
    // Every text is judged before anything is made, so a refused one costs nothing.
    QList<QStringList> texts;
    for (const NewTask &task : tasks) {
        try {
            texts.append(LessonTasks::normalise(task.lines));
        } catch (const AppError &e) {
            throw AppError(QStringLiteral("%1: %2").arg(task.origin, e.message()));
        }
    }
    const auto goOn = [&](int done) { return !progress || progress(done, n); };

    auto scratch = std::make_unique<files::ScratchFolder>(baseDir, scratchPrefix());
    // The synthesizer is one per process: the questions without a sound file are spoken here
    // first, the rest of the work is shared out.
    std::vector<std::optional<MonoSound>> spoken;
    spoken.resize(size_t(n));
    for (int i = 0; i < n; ++i) {
        if (tasks.at(i).soundFile.isEmpty())
            spoken[size_t(i)] = speak(tasks.at(i).textToSpeak(), voice);
        if (!goOn(0))
            throw Cancelled();
    }

    std::vector<Made> made;
    made.resize(size_t(n));
    {
        Workers workers;
        const auto work = [&] {
            for (;;) {
                const int i = workers.next++;
                if (i >= n || workers.stop)
                    return;
                Made &out = made[size_t(i)];
                try {
                    makeSound(tasks.at(i), spoken[size_t(i)], out);
                    makePicture(tasks.at(i), out);
                } catch (const AppError &e) {
                    out.failure = e.message();
                } catch (const std::exception &e) {
                    out.failure = QString::fromLocal8Bit(e.what());
                }
                {
                    const std::lock_guard lock(workers.mutex);
                    ++workers.done;
                }
                workers.finished.notify_one();
            }
        };
        const int threads = std::clamp(QThread::idealThreadCount(), 1, std::min(mostThreads, n));
        for (int t = 0; t < threads; ++t)
            workers.threads.emplace_back(work);
        for (;;) {
            int done;
            {
                std::unique_lock lock(workers.mutex);
                workers.finished.wait_for(lock, std::chrono::milliseconds(50), [&] { return workers.done == n; });
                done = workers.done;
            }
            if (!goOn(done))
                throw Cancelled();
            if (done == n)
                break;
        }
    }

    for (int i = 0; i < n; ++i) {
        Made &out = made[size_t(i)];
        if (!out.failure.isEmpty())
            throw AppError(QStringLiteral("%1: %2").arg(tasks.at(i).origin, out.failure));
        // A sound file that could not be taken: the question is spoken instead.
        if (!out.soundNote.isEmpty())
            out.wav = toWav(levelQuestion(speak(tasks.at(i).textToSpeak(), voice)));
        const QString stem = QString::number(i + 1);
        writeInto(*scratch, stem + QStringLiteral(".wav"), out.wav);
        if (!out.bmp.isEmpty())
            writeInto(*scratch, stem + QStringLiteral(".bmp"), out.bmp);
        writeInto(*scratch, stem + QStringLiteral(".txt"), textfile::encodeLines(texts.at(i)));
        for (const QString &note : {out.soundNote, out.pictureNote}) {
            if (!note.isEmpty())
                m_notes.append({i + 1, tasks.at(i).origin, note});
        }
        out = Made();
    }
    m_count = n;
    waitIn(std::move(scratch));
}

} // namespace edit
