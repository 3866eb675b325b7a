#include "teacher/results/recordreader.h"

#include <QHash>
#include <QVarLengthArray>

#include <cstring>

namespace recordreader {

namespace {

// Thrown when the fast path gives up; the line then goes to the general reader.
struct GiveUp
{
};

using Texts = QHash<QByteArray, QString>;
// Beyond this many different texts a file holds few repeats worth keeping.
constexpr qsizetype maxTexts = 50000;

class Reader
{
public:
    Reader(QByteArrayView bytes, Texts *texts)
        : m_p(bytes.data())
        , m_end(bytes.data() + bytes.size())
        , m_texts(texts)
    {
    }

    void space()
    {
        while (m_p < m_end && (*m_p == ' ' || *m_p == '\t' || *m_p == '\r' || *m_p == '\n'))
            ++m_p;
    }

    bool atEnd()
    {
        space();
        return m_p == m_end;
    }

    void expect(char c)
    {
        space();
        if (m_p == m_end || *m_p != c)
            throw GiveUp{};
        ++m_p;
    }

    bool peek(char c)
    {
        space();
        return m_p < m_end && *m_p == c;
    }

    // Calls `field(key)` for each member of an object; `field` reads the value. A key given twice
    // is left to the general reader, which decides which one counts.
    template<typename Field>
    void object(Field field)
    {
        expect('{');
        if (peek('}')) {
            ++m_p;
            return;
        }
        QVarLengthArray<QByteArrayView, 16> seen;
        do {
            const QByteArrayView key = rawString();
            if (key.contains('\\') || seen.contains(key))
                throw GiveUp{};
            seen.append(key);
            expect(':');
            field(key);
        } while (member());
    }

    // Calls `item()` for each element of an array; `item` reads it.
    template<typename Item>
    void array(Item item)
    {
        expect('[');
        if (peek(']')) {
            ++m_p;
            return;
        }
        do
            item();
        while (element());
    }

    QString string()
    {
        space();
        const char *start = m_p;
        const QByteArrayView raw = rawString();
        if (std::memchr(raw.data(), '\\', raw.size()) == nullptr)
            return QString::fromUtf8(raw);
        m_p = start;
        return escapedString();
    }

    // A text that recurs from record to record (an answer, a lesson, a date): read once, shared.
    QString sharedString()
    {
        space();
        const char *start = m_p;
        const QByteArrayView raw = rawString();
        if (m_texts) {
            const auto it = m_texts->constFind(QByteArray::fromRawData(raw.data(), raw.size()));
            if (it != m_texts->constEnd())
                return it.value();
        }
        m_p = start;
        const QString text = string();
        if (m_texts && m_texts->size() < maxTexts)
            m_texts->insert(raw.toByteArray(), text);
        return text;
    }

    // The bytes of a string that needs no decoding (a name from a fixed list).
    QByteArrayView plainString()
    {
        const QByteArrayView raw = rawString();
        if (raw.contains('\\'))
            throw GiveUp{};
        return raw;
    }

    qint64 integer()
    {
        space();
        const char *start = m_p;
        if (m_p < m_end && *m_p == '-')
            ++m_p;
        qint64 value = 0;
        int digits = 0;
        while (m_p < m_end && *m_p >= '0' && *m_p <= '9' && digits < 15) {
            value = value * 10 + (*m_p++ - '0');
            ++digits;
        }
        const bool leadingZero = digits > 1 && start[*start == '-' ? 1 : 0] == '0';
        if (digits == 0 || leadingZero || (m_p < m_end && (*m_p == '.' || *m_p == 'e' || *m_p == 'E' || (*m_p >= '0' && *m_p <= '9'))))
            throw GiveUp{};
        return *start == '-' ? -value : value;
    }

    int smallInteger()
    {
        const qint64 value = integer();
        if (value < INT_MIN || value > INT_MAX)
            throw GiveUp{};
        return int(value);
    }

    bool boolean()
    {
        space();
        if (m_end - m_p >= 4 && std::memcmp(m_p, "true", 4) == 0) {
            m_p += 4;
            return true;
        }
        if (m_end - m_p >= 5 && std::memcmp(m_p, "false", 5) == 0) {
            m_p += 5;
            return false;
        }
        throw GiveUp{};
    }

    // A value of a field this program does not read: strings, numbers, literals and containers.
    void skip(int depth = 0)
    {
        if (depth > 64)
            throw GiveUp{};
        space();
        if (m_p == m_end)
            throw GiveUp{};
        switch (*m_p) {
        case '"': rawString(); return;
        case '{': object([this, depth](QByteArrayView) { skip(depth + 1); }); return;
        case '[': array([this, depth] { skip(depth + 1); }); return;
        case 't': case 'f': boolean(); return;
        case 'n':
            if (m_end - m_p < 4 || std::memcmp(m_p, "null", 4) != 0)
                throw GiveUp{};
            m_p += 4;
            return;
        default: integer(); return;
        }
    }

private:
    bool member() { return separator('}'); }
    bool element() { return separator(']'); }

    bool separator(char close)
    {
        space();
        if (m_p < m_end && *m_p == ',') {
            ++m_p;
            return true;
        }
        expect(close);
        return false;
    }

    // The bytes between the quotes, escapes left as they are.
    QByteArrayView rawString()
    {
        expect('"');
        const char *start = m_p;
        while (m_p < m_end && *m_p != '"') {
            if (static_cast<unsigned char>(*m_p) < 0x20)
                throw GiveUp{};
            m_p += *m_p == '\\' ? 2 : 1;
        }
        if (m_p >= m_end)
            throw GiveUp{};
        return QByteArrayView(start, m_p++ - start);
    }

    QString escapedString()
    {
        expect('"');
        QByteArray text;
        while (m_p < m_end && *m_p != '"') {
            if (*m_p != '\\') {
                text += *m_p++;
                continue;
            }
            if (m_end - m_p < 2)
                throw GiveUp{};
            const char c = m_p[1];
            m_p += 2;
            switch (c) {
            case '"': case '\\': case '/': text += c; break;
            case 'b': text += '\b'; break;
            case 'f': text += '\f'; break;
            case 'n': text += '\n'; break;
            case 'r': text += '\r'; break;
            case 't': text += '\t'; break;
            default: throw GiveUp{}; // \u and anything else: the general reader
            }
        }
        expect('"');
        return QString::fromUtf8(text);
    }

    const char *m_p;
    const char *m_end;
    Texts *m_texts;
};

// "2020-09-01T08:40:00+03:00" or "...Z", as the quiz writes them; anything else as Qt reads it.
QDateTime isoMoment(QByteArrayView text)
{
    const auto digits = [text](int from, int count) {
        int value = 0;
        for (int i = from; i < from + count; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return -1;
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    if (text.isEmpty())
        return {};
    const bool utc = text.size() == 20 && text[19] == 'Z';
    const bool offset = text.size() == 25 && (text[19] == '+' || text[19] == '-') && text[22] == ':';
    if ((utc || offset) && text[4] == '-' && text[7] == '-' && text[10] == 'T' && text[13] == ':' && text[16] == ':') {
        const int y = digits(0, 4), mo = digits(5, 2), d = digits(8, 2), h = digits(11, 2), mi = digits(14, 2), se = digits(17, 2);
        const int oh = offset ? digits(20, 2) : 0, om = offset ? digits(23, 2) : 0;
        const QDate date(y, mo, d);
        const QTime time(h, mi, se);
        // Offsets as the world's clocks have them; anything stranger is left to Qt.
        if (y > 0 && date.isValid() && time.isValid() && oh >= 0 && oh <= 14 && om >= 0 && om <= 59) {
            const int seconds = (oh * 60 + om) * 60 * (text[19] == '-' ? -1 : 1);
            return utc ? QDateTime(date, time, Qt::UTC) : QDateTime(date, time, Qt::OffsetFromUTC, seconds);
        }
    }
    return QDateTime::fromString(QString::fromUtf8(text), Qt::ISODate);
}

answers::SoundState soundState(QByteArrayView name)
{
    for (answers::SoundState s : {answers::SoundState::Played, answers::SoundState::Missing, answers::SoundState::NoOutput}) {
        if (name == answers::soundStateName(s))
            return s;
    }
    return answers::SoundState::Unknown;
}

answers::Choice choice(Reader &in)
{
    answers::Choice c;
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

answers::Question question(Reader &in)
{
    answers::Question q;
    in.object([&](QByteArrayView key) {
        if (key == "task")
            q.taskNo = in.smallInteger();
        else if (key == "answer")
            q.answer = in.sharedString();
        else if (key == "choices")
            in.array([&] {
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

void lesson(Reader &in, answers::Record &r)
{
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

void field(Reader &in, QByteArrayView key, answers::Record &r)
{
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
        in.array([&] { r.order.append(in.smallInteger()); });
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
    if (!line.isValidUtf8())
        return answers::parseRecord(line.toByteArray());
    try {
        Reader in(line, texts);
        answers::Record r;
        r.version = 0; // as the general reader has it when "v" is missing
        in.object([&](QByteArrayView key) { field(in, key, r); });
        if (!in.atEnd())
            throw GiveUp{};
        if (r.version != answers::formatVersion)
            return std::nullopt;
        return r;
    } catch (const GiveUp &) {
        return answers::parseRecord(line.toByteArray());
    }
}

} // namespace recordreader
