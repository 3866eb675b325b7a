// Names a screen reader says for the teacher's controls. A button's own text often means
// something only beside its neighbours ("Из файла..." for a sound, and again for a picture), so
// buttons of one box are named with the box's subject first: "Звук вопроса: из файла…".
#pragma once

#include <QList>
#include <QString>

class QAbstractButton;

void nameInContext(const QString &subject, const QList<QAbstractButton *> &buttons);
// The name `nameInContext` gives a button of that text; kept in step when the text changes.
QString nameInContext(const QString &subject, const QString &text);
