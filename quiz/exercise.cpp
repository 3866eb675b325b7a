/*
 * Draws the ten task numbers of an exercise and builds and appends its result text. Both draws
 * reseed the source once, then take each number from drawNumber. resultLine and scoreLine only
 * build text; appendResultLine encodes a line and passes it on.
 */
#include "quiz/exercise.h"

#include "platform/files.h"
#include "platform/sharedfile.h"
#include "platform/textfile.h"

#include <algorithm>
#include <cmath>

namespace exercise {

int drawNumber(RandomSource &random, int n)
{
    // With n = 4, a draw of 0.1 gives 0.5, floored to 0 and returned as 1; 0.99 gives 4.95, so 4.
    const int x = int(std::floor(random.next() * (n + 1)));
    return x == 0 ? 1 : x;
}

std::array<int, 10> Do9(RandomSource &random, int n)
{
    random.reseed();
    std::array<int, 10> order{};
    for (int &number : order)
        number = drawNumber(random, n);
    return order;
}

std::array<int, 10> Do10(RandomSource &random, int n)
{
    // Below ten tasks the loop could never collect ten different numbers and would not end.
    if (n <= 10)
        return Do9(random, n);
    random.reseed();
    // The unfilled entries hold 0, which no draw gives, so comparing with all ten is harmless.
    std::array<int, 10> order{};
    for (std::size_t stored = 0; stored < order.size();) {
        const int number = drawNumber(random, n);
        if (std::find(order.begin(), order.end(), number) == order.end())
            order[stored++] = number;
    }
    return order;
}

QString resultLine(const QDateTime &at, const QString &pupilName, int bank, const RegionalSettings &settings)
{
    const QString name = pupilName.isEmpty() ? QStringLiteral("Неизвестный") : pupilName;
    return formatDate(at.date(), settings) + QLatin1Char(',') + formatTime(at.time(), settings) + QLatin1Char(',')
           + name + QLatin1Char('-') + QString::number(bank) + QStringLiteral("  баллов.");
}

QString scoreLine(int bank)
{
    return QStringLiteral("Вы  набрали  ") + QString::number(bank) + QStringLiteral("  баллов !");
}

void appendResultLine(const QString &path, const QString &line)
{
    const QByteArray bytes = textfile::encodeLine(line);
    const QString found = files::findFile(path);
    // The path is used as given only when the search found nothing.
    appendSharedLine(found.isEmpty() ? path : found, found.isEmpty(), bytes);
}

} // namespace exercise
