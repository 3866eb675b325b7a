#include "lessonbase/answerrecord.h"

#include "platform/files.h"
#include "platform/sharedfile.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <array>
#include <utility>

namespace answers {

namespace {

constexpr std::array<std::pair<SoundState, const char *>, 4> soundNames{{
    {SoundState::Unknown, "unknown"},
    {SoundState::Played, "played"},
    {SoundState::Missing, "missing"},
    {SoundState::NoOutput, "no-output"},
}};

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

Question questionFrom(const QJsonObject &o)
{
    Question q;
    q.taskNo = o.value("task").toInt();
    q.answer = o.value("answer").toString();
    const QJsonArray choices = o.value("choices").toArray();
    for (const QJsonValue &v : choices) {
        const QJsonObject c = v.toObject();
        // toInteger, not a cast of the double: a number beyond qint64 in a damaged file reads as 0.
        q.choices.append(Choice{c.value("cell").toInt(), c.value("right").toBool(), c.value("ms").toInteger()});
    }
    q.hints = o.value("hints").toInt();
    q.repeats = o.value("repeats").toInt();
    q.heart = o.value("heart").toBool(true);
    q.sound = soundStateFrom(o.value("sound").toString());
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
    const QJsonObject o{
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
    return QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n';
}

std::optional<Record> parseRecord(const QByteArray &line)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(line, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonObject o = doc.object();
    Record r;
    r.version = o.value("v").toInt();
    if (r.version != formatVersion)
        return std::nullopt;
    r.finished = o.value("finished").toBool(true);
    r.date = o.value("date").toString();
    r.time = o.value("time").toString();
    r.name = o.value("name").toString();
    r.score = o.value("score").toInt();
    const QJsonObject lesson = o.value("lesson").toObject();
    r.lessonEntry = lesson.value("entry").toString();
    r.lessonFolder = lesson.value("folder").toString();
    r.taskCount = lesson.value("tasks").toInt();
    const QJsonArray order = o.value("order").toArray();
    for (const QJsonValue &v : order)
        r.order.append(v.toInt());
    r.began = QDateTime::fromString(o.value("began").toString(), Qt::ISODate);
    r.ended = QDateTime::fromString(o.value("ended").toString(), Qt::ISODate);
    r.host = o.value("host").toString();
    r.programVersion = o.value("version").toString();
    const QJsonArray questions = o.value("questions").toArray();
    for (const QJsonValue &v : questions)
        r.questions.append(questionFrom(v.toObject()));
    return r;
}

void appendRecord(const QString &path, const Record &record)
{
    const QString found = files::findFile(path);
    SharedFile file = SharedFile::openForWriting(found.isEmpty() ? path : found, found.isEmpty());
    const QByteArray line = toJsonLine(record);
    const bool lineEnded = file.size() == 0 || file.readTail(1) == "\n";
    file.appendAll(lineEnded ? line : '\n' + line);
}

} // namespace answers
