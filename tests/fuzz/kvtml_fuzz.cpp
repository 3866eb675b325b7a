// Feeds arbitrary bytes to the KVTML reader and checks what must hold of any vocabulary it does
// not refuse: the caps, lessons that nest as their parents and depths say, entries named by
// index that exist, each once in a lesson; and drafts from it of which at most a lesson's worth
// can become tasks, numbered from 1. Nothing crashes, and a refusal is an AppError.
#include "teacher/editor/import/kvtml.h"

#include "lessonbase/lesson.h"
#include "platform/ioerror.h"

#include <QDir>
#include <QSet>

#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace {

// An empty folder of our own, so file names are looked for where nothing is.
const QString &folder()
{
    static const QString dir = [] {
        const QString path = QStringLiteral("/tmp/velgo-kvtml-fuzz-%1").arg(::getpid());
        QDir().mkpath(path);
        return path;
    }();
    return dir;
}

void checkIndexes(const QList<int> &entries, qsizetype count)
{
    QSet<int> seen;
    for (int entry : entries) {
        if (entry < 0 || entry >= count || seen.contains(entry))
            abort();
        seen.insert(entry);
    }
}

void checkDrafts(const QList<edit::TaskDraft> &drafts)
{
    int task = 0;
    for (const edit::TaskDraft &draft : drafts)
        if (draft.importable() && (draft.task != ++task || draft.answer.isEmpty()))
            abort();
    if (task > lesson::maxTasks)
        abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    edit::Vocabulary v;
    try {
        v = edit::parseVocabulary(bytes, folder(), QStringLiteral("fuzz.kvtml"));
    } catch (const AppError &) {
        return 0;
    }
    if (v.entries.size() > edit::maxVocabularyEntries || v.lessons.size() > edit::maxVocabularyLessons
        || v.languages.size() > edit::maxVocabularyLanguages || v.title.size() > edit::maxVocabularyText)
        abort();
    for (qsizetype l = 0; l < v.lessons.size(); ++l) {
        const edit::VocabularyLesson &lesson = v.lessons.at(l);
        const int parentDepth = lesson.parent < 0 ? -1 : v.lessons.at(lesson.parent).depth;
        if (lesson.parent >= l || lesson.depth != parentDepth + 1 || lesson.depth >= edit::maxVocabularyDepth)
            abort();
        checkIndexes(lesson.entries, v.entries.size());
        const QList<int> all = v.lessonEntries(int(l));
        checkIndexes(all, v.entries.size());
        if (all.size() < lesson.entries.size())
            abort();
    }
    for (const edit::VocabularyEntry &entry : v.entries)
        for (const edit::VocabularyWord &word : entry.words)
            if (word.text.size() > edit::maxVocabularyText)
                abort();

    const QString answer = edit::suggestedAnswerLanguage(v);
    const QString spoken = v.languages.isEmpty() ? QString() : v.languages.last().id;
    checkDrafts(edit::vocabularyDrafts(v, -1, answer, spoken));
    for (int l = 0; l < v.lessons.size() && l < 3; ++l)
        checkDrafts(edit::vocabularyDrafts(v, l, answer));
    return 0;
}
