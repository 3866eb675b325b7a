/*
 * Reads one line of the answers file into a record in a single pass over its bytes. The scanner
 * calls back for each key of an object, and the functions here, one per level of the record,
 * either read the value into its field or skip it. When the quick way gives up, by an exception,
 * the whole line goes to the general parser instead. A line of another format version yields no
 * record.
 */
#include "teacher/results/recordreader.h"

#include "teacher/results/jsonscanner.h"

namespace recordreader {

namespace {

// "2020-09-01T08:40:00+03:00" or "...Z", as the quiz writes them; anything else as Qt reads it.
QDateTime isoMoment(QByteArrayView text)
{
    // Reads a fixed run of digits and gives -1 when another character is among them; the checks of
    // date, time and offset below then refuse the value.
    const auto digits = [text](int from, int count) {
        int value = 0;
        for (int i = from; i < from + count; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return -1;
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    // An empty text gives an invalid moment, without asking Qt to parse it.
    if (text.isEmpty())
        return {};
    // The exact lengths come first: they make the fixed positions read here and below lie inside
    // the text.
    const bool utc = text.size() == 20 && text[19] == 'Z';
    const bool offset = text.size() == 25 && (text[19] == '+' || text[19] == '-') && text[22] == ':';
    if ((utc || offset) && text[4] == '-' && text[7] == '-' && text[10] == 'T' && text[13] == ':' && text[16] == ':') {
        const int y = digits(0, 4), mo = digits(5, 2), d = digits(8, 2), h = digits(11, 2), mi = digits(14, 2), se = digits(17, 2);
        const int oh = offset ? digits(20, 2) : 0, om = offset ? digits(23, 2) : 0;
        const QDate date(y, mo, d);
        const QTime time(h, mi, se);
        // Offsets as the world's clocks have them; anything stranger is left to Qt.
        if (y > 0 && date.isValid() && time.isValid() && oh >= 0 && oh <= 14 && om >= 0 && om <= 59) {
            // "+03:00" gives (3 * 60 + 0) * 60 = 10800 seconds, and "-03:30" gives -12600.
            const int seconds = (oh * 60 + om) * 60 * (text[19] == '-' ? -1 : 1);
            return utc ? QDateTime(date, time, Qt::UTC) : QDateTime(date, time, Qt::OffsetFromUTC, seconds);
        }
    }
    // Reached by other shapes and by numbers that make no valid date, time or offset, so Qt
    // decides about those.
    return QDateTime::fromString(QString::fromUtf8(text), Qt::ISODate);
}

answers::SoundState soundState(QByteArrayView name)
{
    // Compares with the names soundStateName() gives, so the spelling is kept in one place; a name
    // not among these three becomes Unknown.
    for (answers::SoundState s : {answers::SoundState::Played, answers::SoundState::Missing, answers::SoundState::NoOutput}) {
        if (name == answers::soundStateName(s))
            return s;
    }
    return answers::SoundState::Unknown;
}

answers::Choice choice(JsonScanner &in)
{
    answers::Choice c;
    // Keys may come in any order. A missing one leaves the field's default, and an unknown one
    // must still be skipped, or the scanner would not stand at the next key.
    in.object([&](QByteArrayView key) {
        if (key == "cell")
            c.cell = in.smallInteger();
        else if (key == "right")
            c.right = in.boolean();
        else if (key == "ms")
            c.ms = in.integer();
        else
            in.skip();
    });
    return c;
}

answers::Question question(JsonScanner &in)
{
    answers::Question q;
    in.object([&](QByteArrayView key) {
        if (key == "task")
            q.taskNo = in.smallInteger();
        else if (key == "answer")
            q.answer = in.sharedString();
        else if (key == "choices")
            in.array([&] {
                // Reserved inside the callback, so a question without choices allocates nothing;
                // once the room is there, repeating the call changes nothing.
                q.choices.reserve(4);
                q.choices.append(choice(in));
            });
        else if (key == "hints")
            q.hints = in.smallInteger();
        else if (key == "repeats")
            q.repeats = in.smallInteger();
        else if (key == "heart")
            q.heart = in.boolean();
        else if (key == "sound")
            q.sound = soundState(in.plainString());
        else
            in.skip();
    });
    return q;
}

void lesson(JsonScanner &in, answers::Record &r)
{
    // The lesson is an object of its own in the file, but its values go straight into fields of
    // the record.
    in.object([&](QByteArrayView key) {
        if (key == "entry")
            r.lessonEntry = in.sharedString();
        else if (key == "folder")
            r.lessonFolder = in.sharedString();
        else if (key == "tasks")
            r.taskCount = in.smallInteger();
        else
            in.skip();
    });
}

void field(JsonScanner &in, QByteArrayView key, answers::Record &r)
{
    // Of the texts kept in the record, the time alone is read with string(); the others go through
    // sharedString(), which is where recurring texts are shared.
    if (key == "v")
        r.version = in.smallInteger();
    else if (key == "finished")
        r.finished = in.boolean();
    else if (key == "date")
        r.date = in.sharedString();
    else if (key == "time")
        r.time = in.string();
    else if (key == "name")
        r.name = in.sharedString();
    else if (key == "score")
        r.score = in.smallInteger();
    else if (key == "lesson")
        lesson(in, r);
    else if (key == "order")
        in.array([&] {
            r.order.reserve(16);
            r.order.append(in.smallInteger());
        });
    else if (key == "began")
        r.began = isoMoment(in.plainString());
    else if (key == "ended")
        r.ended = isoMoment(in.plainString());
    else if (key == "host")
        r.host = in.sharedString();
    else if (key == "version")
        r.programVersion = in.sharedString();
    else if (key == "questions")
        in.array([&] {
            r.questions.reserve(10);
            r.questions.append(question(in));
        });
    else
        in.skip();
}

} // namespace

std::optional<answers::Record> read(QByteArrayView line, Texts *texts)
{
    // Bytes that are not valid UTF-8 are left to the general parser from the start, so the scanner
    // works on valid text only.
    if (!line.isValidUtf8())
        return answers::parseRecord(line.toByteArray());
    try {
        // The record lives inside the try block, so one half filled when the scanner gives up is
        // dropped and the general parser starts again from the whole line.
        JsonScanner in(line, texts);
        answers::Record r;
        r.version = 0; // as the general reader has it when "v" is missing
        in.object([&](QByteArrayView key) { field(in, key, r); });
        // Something after the closing brace means the line is not one plain object, so it is
        // handed on as well.
        if (!in.atEnd())
            throw GiveUp{};
        // Checked only after the whole object is read, since "v" may stand anywhere in it. A wrong
        // version is a final answer and is not tried again with the general parser.
        if (r.version != answers::formatVersion)
            return std::nullopt;
        return r;
    } catch (const GiveUp &) {
        return answers::parseRecord(line.toByteArray());
    }
}

} // namespace recordreader
