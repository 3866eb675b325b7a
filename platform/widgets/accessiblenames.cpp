/*
 * Builds the names a screen reader says by joining a subject to each button's caption as it reads
 * at the call.
 */
#include "platform/widgets/accessiblenames.h"

#include <QAbstractButton>

QString nameInContext(const QString &subject, const QString &text)
{
    QString said = text;
    // Every ampersand goes, a doubled one included.
    said.remove(QLatin1Char('&'));
    said.replace(QStringLiteral("..."), QStringLiteral("…"));
    if (!said.isEmpty())
        said[0] = said.at(0).toLower();
    return subject + QStringLiteral(": ") + said;
}

void nameInContext(const QString &subject, const QList<QAbstractButton *> &buttons)
{
    for (QAbstractButton *button : buttons)
        button->setAccessibleName(nameInContext(subject, button->text()));
}
