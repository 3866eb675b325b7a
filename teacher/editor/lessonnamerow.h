// The name a whole new lesson gets, as the dialogs that add one ask for it: a field that takes
// only what the lesson files can hold, proposed free at first (a name the base folder has already
// gives way to "name (2)"), and beside it, as it is typed, why a name will not do.
#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;

class LessonNameRow : public QWidget
{
    Q_OBJECT
public:
    // `proposed`: the name the source suggests (a file's, a folder's, an archive's); the row
    // starts with it or, when the base folder has a lesson of that name, the free one after it.
    LessonNameRow(const QString &baseDir, const QString &proposed, QWidget *parent = nullptr);

    QString name() const;
    // A name the source suggests now, given as the constructor's was.
    void propose(const QString &proposed);
    // Whether the teacher typed in the field (a later proposal then leaves their name alone).
    bool typed() const { return m_typed; }
    void setName(const QString &name);
    bool acceptable() const { return m_problem.isEmpty(); }
    QLineEdit *field() const { return m_field; }

signals:
    void acceptableChanged(bool acceptable);

private:
    void judge();

    QString m_base;
    QString m_problem;
    bool m_typed = false;
    QLineEdit *m_field;
    QLabel *m_why;
};
