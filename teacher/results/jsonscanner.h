// The JSON scanner under the quick reader of answers records: it walks the bytes of one line,
// reads the values a record holds (strings, whole numbers, flags) and skips the rest; whatever it
// is not sure of it gives up on (GiveUp), for the general reader to decide.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QVarLengthArray>

#include <climits>
#include <cstring>

namespace recordreader {

// Thrown when the fast path gives up; the line then goes to the general reader.
struct GiveUp
{
};

using Texts = QHash<QByteArray, QString>;
// Beyond this many different texts a file holds few repeats worth keeping.
constexpr qsizetype maxTexts = 50000;

class JsonScanner
{
public:
    JsonScanner(QByteArrayView bytes, Texts *texts)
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

} // namespace recordreader
