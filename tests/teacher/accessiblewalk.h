// A window as a screen reader meets it, walked through the accessibility interface: the visible
// controls it can reach, each with its role, name and place on the screen (a control's own parts,
// a list's rows, are its business and are not walked into).
#pragma once

#include <QAccessible>
#include <QList>
#include <QRect>
#include <QString>

namespace walk {

struct Control
{
    QAccessible::Role role;
    QString name;
    QString object; // its object's name, to find it in a failure
    QRect rect;
};

inline bool isControl(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::SpinBox:
    case QAccessible::EditableText:
    case QAccessible::List:
    case QAccessible::Table:
    case QAccessible::Tree:
    case QAccessible::Slider:
    case QAccessible::ProgressBar:
        return true;
    default:
        return false;
    }
}

// What a screen reader says a control is. A combo box's name on Linux is its current text, and
// the label that labels it (its buddy) says what it is for: that label's text is its name here.
inline QString nameOf(QAccessibleInterface *control)
{
    if (control->role() == QAccessible::ComboBox) {
        for (const auto &[label, relation] : control->relations(QAccessible::Label)) {
            const QString text = label->text(QAccessible::Name).trimmed();
            if (!text.isEmpty())
                return text;
        }
    }
    return control->text(QAccessible::Name).trimmed();
}

inline void controls(QAccessibleInterface *iface, QList<Control> &out)
{
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface *child = iface->child(i);
        if (!child || child->state().invisible)
            continue;
        const QAccessible::Role role = child->role();
        if (isControl(role)) {
            out.append({role, nameOf(child), child->object() ? child->object()->objectName() : QString(), child->rect()});
            continue;
        }
        controls(child, out);
    }
}

inline QString describe(const Control &c)
{
    return QStringLiteral("«%1» (role %2, object %3) at %4,%5 %6×%7")
        .arg(c.name, QString::number(int(c.role)), c.object)
        .arg(c.rect.x())
        .arg(c.rect.y())
        .arg(c.rect.width())
        .arg(c.rect.height());
}

} // namespace walk
