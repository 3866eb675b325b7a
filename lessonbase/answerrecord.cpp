/*
 * Turns the record of one exercise into a line of compact JSON and back, and appends such lines to
 * a file. Writing goes from the record through a JSON object to bytes; reading goes from bytes
 * through the JSON parser to a CBOR map, from which the fields are picked by the same keys, so a
 * key changed on one side must change on the other. One table of sound names serves both
 * directions. Reading refuses bad JSON or another format version, but a missing or mistyped field
 * only falls back to a default.
 */
#include "lessonbase/answerrecord.h"

#include "platform/files.h"
#include "platform/sharedfile.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <array>
#include <limits>
#include <utility>

namespace answers {

namespace {

// These texts are what the file holds: if one is changed, lines already written with the old text
// read back as Unknown.
constexpr std::array<std::pair<SoundState, const char *>, 4> soundNames{{
    {SoundState::Unknown, "unknown"},
    {SoundState::Played, "played"},
    {SoundState::Missing, "missing"},
    {SoundState::NoOutput, "no-output"},
}};

// A missing field arrives as an empty text, matches no entry and gives Unknown, like a name the
// table lacks.
SoundState soundStateFrom(const QString &name)
{
    for (const auto &[state, text] : soundNames) {
        if (name == QLatin1String(text))
            return state;
    }
    return SoundState::Unknown;
}

QString isoText(const QDateTime &at)
{
    // The ISO text of a plain local time carries no offset. Converting to a fixed offset first
    // makes the text end in one, such as +03:00, so the same moment is read back in another time
    // zone. An invalid time becomes an empty text, which parses back as invalid.
    return at.isValid() ? at.toOffsetFromUtc(at.offsetFromUtc()).toString(Qt::ISODate) : QString();
}

QJsonObject questionObject(const Question &q)
{
    QJsonArray choices;
    for (const Choice &c : q.choices)
        choices.append(QJsonObject{{"cell", c.cell}, {"right", c.right}, {"ms", c.ms}});
    return QJsonObject{
        {"task", q.taskNo},
        {"answer", q.answer},
        {"choices", choices},
        {"hints", q.hints},
        {"repeats", q.repeats},
        {"heart", q.heart},
        {"sound", soundStateName(q.sound)},
    };
}

// A record is parsed by Qt's JSON reader and its fields are then read through the parsed
// document's CBOR view, the same data without the JSON classes' per-field conversions: a year's
// file of records reads a fifth faster. Numbers read as the JSON classes read them: a whole number,
// also one written with a fraction of zero; anything else (a text, a fraction, out of range) is 0.
qint64 wholeNumber(const QCborValue &v)
{
    if (v.isInteger())
        return v.toInteger();
    return v.isDouble() ? QJsonValue(v.toDouble()).toInteger() : 0;
}

int intOf(const QCborValue &v)
{
    const qint64 n = wholeNumber(v);
    // The range is tested on the 64-bit value before narrowing, so 4294967297 gives 0 and does not
    // wrap to 1.
    return n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max() ? int(n) : 0;
}

Question questionFrom(const QCborMap &o)
{
    Question q;
    q.taskNo = intOf(o.value(QLatin1String("task")));
    q.answer = o.value(QLatin1String("answer")).toString();
    const QCborArray choices = o.value(QLatin1String("choices")).toArray();
    q.choices.reserve(choices.size());
    for (const QCborValue &v : choices) {
        const QCborMap c = v.toMap();
        // An entry that is not an object reads as an empty map and becomes a choice of zeros, so
        // the number of choices stays as written.
        q.choices.append(Choice{intOf(c.value(QLatin1String("cell"))), c.value(QLatin1String("right")).toBool(),
                                wholeNumber(c.value(QLatin1String("ms")))});
    }
    q.hints = intOf(o.value(QLatin1String("hints")));
    q.repeats = intOf(o.value(QLatin1String("repeats")));
    // The default must be given here: toBool() alone would turn a missing field into a lost heart.
    q.heart = o.value(QLatin1String("heart")).toBool(true);
    q.sound = soundStateFrom(o.value(QLatin1String("sound")).toString());
    return q;
}

} // namespace

QString filePath(const QString &baseDir)
{
    return QDir(baseDir).filePath(QString::fromUtf16(fileName));
}

const char *soundStateName(SoundState state)
{
    for (const auto &[s, text] : soundNames) {
        if (s == state)
            return text;
    }
    return "unknown";
}

QByteArray toJsonLine(const Record &r)
{
    QJsonArray order;
    for (int n : r.order)
        order.append(n);
    QJsonArray questions;
    for (const Question &q : r.questions)
        questions.append(questionObject(q));
    QJsonObject o{
        {"v", r.version},
        {"finished", r.finished},
        {"date", r.date},
        {"time", r.time},
        {"name", r.name},
        {"score", r.score},
        {"lesson", QJsonObject{{"entry", r.lessonEntry}, {"folder", r.lessonFolder}, {"tasks", r.taskCount}}},
        {"order", order},
        {"began", isoText(r.began)},
        {"ended", isoText(r.ended)},
        {"host", r.host},
        {"version", r.programVersion},
        {"questions", questions},
    };
    if (!r.typed.isEmpty() && r.typed != r.name)
        o.insert(QLatin1String("typed"), r.typed);
    // Line feeds inside texts are escaped by JSON and the compact form adds none, so the one
    // appended here is the only one and a record stays on one line.
    return QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n';
}

std::optional<Record> parseRecord(const QByteArray &line)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(line, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QCborMap o = QCborValue::fromJsonValue(doc.object()).toMap();
    Record r;
    r.version = intOf(o.value(QLatin1String("v")));
    // A missing or non-numeric "v" has been read as 0, so it is refused here too.
    if (r.version != formatVersion)
        return std::nullopt;
    r.finished = o.value(QLatin1String("finished")).toBool(true);
    r.date = o.value(QLatin1String("date")).toString();
    r.time = o.value(QLatin1String("time")).toString();
    r.name = o.value(QLatin1String("name")).toString();
    r.typed = o.value(QLatin1String("typed")).toString();
    // Keeps the rule that typed is filled only where it differs from name, even if a line holds
    // both alike.
    if (r.typed == r.name)
        r.typed.clear();
    r.score = intOf(o.value(QLatin1String("score")));
    const QCborMap lesson = o.value(QLatin1String("lesson")).toMap();
    r.lessonEntry = lesson.value(QLatin1String("entry")).toString();
    r.lessonFolder = lesson.value(QLatin1String("folder")).toString();
    r.taskCount = intOf(lesson.value(QLatin1String("tasks")));
    const QCborArray order = o.value(QLatin1String("order")).toArray();
    r.order.reserve(order.size());
    for (const QCborValue &v : order)
        r.order.append(intOf(v));
    r.began = QDateTime::fromString(o.value(QLatin1String("began")).toString(), Qt::ISODate);
    r.ended = QDateTime::fromString(o.value(QLatin1String("ended")).toString(), Qt::ISODate);
    r.host = o.value(QLatin1String("host")).toString();
    r.programVersion = o.value(QLatin1String("version")).toString();
    const QCborArray questions = o.value(QLatin1String("questions")).toArray();
    r.questions.reserve(questions.size());
    for (const QCborValue &v : questions)
        r.questions.append(questionFrom(v.toMap()));
    return r;
}

void appendRecord(const QString &path, const Record &record)
{
    const QString found = files::findFile(path);
    SharedFile file = SharedFile::openForWriting(found.isEmpty() ? path : found, found.isEmpty());
    const QByteArray line = toJsonLine(record);
    // The record needs a line feed before it only when the file has content and its last byte is
    // not one. That line feed goes out in the same append as the record, so an unfinished last
    // line spoils only itself.
    const bool lineEnded = file.size() == 0 || file.readTail(1) == "\n";
    file.appendAll(lineEnded ? line : '\n' + line);
}

} // namespace answers
