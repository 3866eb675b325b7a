/*
 * Reduces a typed name to a key and counts, under each key, the spellings it came in. add() fills
 * a table by key and then by exact spelling, and shown() picks from it anew at each call, so later
 * additions can change the answer. shownNames() does the same for every key and sorts the result.
 */
#include "teacher/results/pupilkey.h"

#include <algorithm>

namespace pupils {

QString pupilKey(const QString &name)
{
    // Composed before and after folding: folding may take a letter apart again.
    QString key = name.normalized(QString::NormalizationForm_C).simplified().toCaseFolded().normalized(QString::NormalizationForm_C);
    // A ё typed as a letter and its accent was joined into this one character above, so one
    // replacement catches both forms.
    key.replace(QChar(0x0451), QChar(0x0435)); // ё -> е
    key.remove(QLatin1Char(' '));
    return key;
}

void Spellings::clear()
{
    m_pupils.clear();
    m_met = 0;
}

void Spellings::add(const QString &name, qsizetype times)
{
    const QString key = pupilKey(name);
    if (key.isEmpty())
        return;
    Count &count = m_pupils[key][name];
    if (count.times == 0)
        count.order = m_met++;
    count.times += times;
}

QString Spellings::shown(const QString &key) const
{
    const auto found = m_pupils.constFind(key);
    if (found == m_pupils.cend())
        return {};
    QString best;
    Count most;
    for (auto it = found->cbegin(); it != found->cend(); ++it) {
        // The hash has no fixed order, so equal counts are settled by the order number: 3 uses
        // first met at 0 beat 3 first met at 4.
        if (best.isNull() || it->times > most.times || (it->times == most.times && it->order < most.order)) {
            best = it.key();
            most = it.value();
        }
    }
    return best;
}

QStringList Spellings::shownNames() const
{
    QStringList names;
    names.reserve(m_pupils.size());
    for (auto it = m_pupils.cbegin(); it != m_pupils.cend(); ++it)
        names.append(shown(it.key()));
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) { return a.localeAwareCompare(b) < 0; });
    return names;
}

} // namespace pupils
