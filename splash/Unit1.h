// The intro window: banner on top, the animation (or the title picture) in the middle, the "OK"
// picture at the bottom that starts the quiz and closes the intro.
#pragma once

#include "platform/seams.h"

#include <QFrame>
#include <QLabel>
#include <QTimer>
#include <QWidget>

class AnimationPlayer;
class ClickImage;
class TProgressBar;

class TForm1 : public QWidget
{
    Q_OBJECT

public:
    explicit TForm1(Seams seams, QWidget *parent = nullptr);

    QFrame *Panel2;
    QLabel *Image2;
    AnimationPlayer *A1;
    QLabel *Image3;
    TProgressBar *PB1;
    QFrame *Panel1;
    ClickImage *Image1;
    QTimer *Timer1;

    void FormActivate();
    void Timer1Timer();
    void Image1Click();

    // The quiz program's file name on this system.
    static QString quizExecutable();

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void golos(const QString &name) { m_seams.sound.golos(name); }

    Seams m_seams;
    bool m_activated = false;
    bool m_shown = false;
};
