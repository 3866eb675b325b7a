// A lesson from a vocabulary file in KVTML 2, the open XML format of KDE's vocabulary trainers:
// its languages ("identifiers"), its entries with a translation per language (a text, and a
// sound and a picture where it has them), and its lessons, which may nest and which name their
// entries by id. The teacher picks a lesson, the language the grid shows and the one spoken.
//
// The file is read with Qt's stream reader, never as a whole tree, and a file that could cost
// more than a vocabulary ever does is refused with a message: a document type with declarations
// of its own (entities, the way a few hundred bytes grow into gigabytes or reach into other
// files; attribute defaults, added to every element), a reference to an entity nothing declares,
// a file, a text or an attribute value over its cap, an element of many attributes, nesting
// deeper than any vocabulary's lessons, more entries or lessons than a vocabulary holds.
#pragma once

#include "teacher/editor/import/taskdraft.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

namespace edit {

// The caps. A large real vocabulary (a few thousand words with their grammar) is well under a
// megabyte and nests its lessons three or four deep.
inline constexpr qint64 maxVocabularyBytes = 16 * 1024 * 1024;
inline constexpr int maxVocabularyDepth = 64;          // elements inside each other
inline constexpr int maxVocabularyText = 64 * 1024;    // characters of one element's text
inline constexpr int maxVocabularyAttribute = 1024;    // characters of one attribute value
inline constexpr int maxVocabularyAttributes = 32;     // attributes of one element
inline constexpr int maxVocabularyEntries = 20000;
inline constexpr int maxVocabularyLanguages = 64;
inline constexpr int maxVocabularyLessons = 2000;
inline constexpr int maxVocabularyReferences = 200000; // the lessons' references to entries, all told

struct VocabularyLanguage
{
    QString id;
    QString name;   // "Русский"
    QString locale; // "ru"
};

struct VocabularyWord
{
    QString text;
    QString soundFile;   // absolute path (from a relative path or a file: URL); empty: none
    QString pictureFile;
};

struct VocabularyEntry
{
    QString id;
    int line = 0; // of the file, where the entry starts
    QHash<QString, VocabularyWord> words; // by language id
};

struct VocabularyLesson
{
    QString name;
    int parent = -1;     // index of the lesson it is in; -1 at the top
    int depth = 0;       // 0 at the top
    QList<int> entries;  // its own, as indexes into Vocabulary::entries, each once
};

struct Vocabulary
{
    QString file;
    QString folder; // where relative file names were resolved
    QString title;
    QList<VocabularyLanguage> languages;
    QList<VocabularyEntry> entries;
    QList<VocabularyLesson> lessons; // in the file's order: each lesson before those inside it
    int unknownReferences = 0;       // lessons' entry ids that name no entry

    // A lesson's entries with those of the lessons inside it, each once, in the file's order;
    // lesson -1: every entry of the file.
    QList<int> lessonEntries(int lesson) const;
    // "Животные / Дикие": a lesson's name after those of the lessons it is in.
    QString lessonPath(int lesson) const;
};

// Reads a vocabulary file. Throws AppError naming the file and the cause when it cannot be read
// or is refused.
Vocabulary readVocabulary(const QString &path);
// The same for bytes already read; `folder` resolves relative file names, `shownName` names the
// file in messages.
Vocabulary parseVocabulary(const QByteArray &bytes, const QString &folder, const QString &shownName);

// The language the grid most likely shows: a Russian one, else the first; empty without any.
QString suggestedAnswerLanguage(const Vocabulary &vocabulary);

// The drafts of a lesson's entries (-1: all), the answer in `answerLanguage`, spoken in
// `spokenLanguage` (empty or the same: the answer is spoken) with that language's sound; the
// picture is the answer's, else the spoken one's, else any translation's. Checked, and numbered
// from `firstTask`.
QList<TaskDraft> vocabularyDrafts(const Vocabulary &vocabulary, int lesson, const QString &answerLanguage,
                                  const QString &spokenLanguage = {}, int firstTask = 1);

} // namespace edit
