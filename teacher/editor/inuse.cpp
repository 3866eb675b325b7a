/*
 * Refuses an editing step while a lesson is in use: keepPupilsOut takes the hold, and
 * playedMessage words the refusal from the players that hold reports.
 */
#include "teacher/editor/inuse.h"

#include "platform/ioerror.h"

namespace edit {

namespace {

// "в 1 викторине", "в 3 викторинах", "в 21 викторине".
QString inQuizzes(int n)
{
    // 1 and 21 take the singular; 11 and 111 end in 1 too, but their remainder by 100 is 11, so
    // they take the plural.
    const bool one = n % 10 == 1 && n % 100 != 11;
    return QStringLiteral("в %1 %2").arg(n).arg(one ? QStringLiteral("викторине") : QStringLiteral("викторинах"));
}

} // namespace

QString playedMessage(const lessonplay::Players &players, const QString &later)
{
    if (players.editing)
        return QStringLiteral("Это занятие сейчас меняет программа учителя на другом компьютере или в другом окне. "
                              "Попробуйте ещё раз, когда она закончит.");
    if (players.inside)
        return QStringLiteral("Это занятие сейчас выполняют ученики: открыто занятие, которое лежит в его папке. ") + later;
    return QStringLiteral("Это занятие сейчас выполняют ученики: оно открыто %1 (на этом или других компьютерах). ")
               .arg(inQuizzes(players.quizzes))
           + later;
}

lessonplay::EditHold keepPupilsOut(const QString &lessonDir, const QString &later)
{
    // The players come with the hold, so no separate check precedes it; on a throw this local hold
    // is destroyed.
    lessonplay::EditHold hold = lessonplay::holdForEditing(lessonDir);
    if (hold.players.any())
        throw AppError(playedMessage(hold.players, later));
    return hold;
}

} // namespace edit
