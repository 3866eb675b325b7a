// The quiz program's main window: every control under its designer name, and the handlers of
// each step (load, show task, begin, next, judge, hint, repeat, end, exit). A handler reads the
// controls, calls the exercise, and shows what it returned; the exercise holds the state.
#pragma once

#include "platform/seams.h"
#include "platform/widgets/ticktimer.h"
#include "quiz/controls/fontdialog.h"
#include "quiz/exercise/exercise.h"

#include <QWidget>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QFrame;
class TDirectoryListBox;
class TForm2;
class TImage;
class TListBox;
class TProgressBar;
class TStringGrid;

class TForm1 : public QWidget
{
    Q_OBJECT

public:
    explicit TForm1(Seams seams, QWidget *parent = nullptr);
    ~TForm1() override;

    // Controls, by their designer names.
    QFrame *Panel1, *Panel2, *Panel3;
    QLabel *Label1, *Label2, *Label3, *Label4, *Label6, *Label7, *Label8, *Label9, *Label10, *LabelBack;
    std::array<TImage *, 10> hearts{}; // Image2 .. Image11
    TImage *Image1, *Image14;
    QPushButton *Button1, *Button2, *Button3, *Button4, *Button5, *Button7, *Button8;
    QPushButton *BitBtn1, *BitBtn2, *BitBtn3, *BitBtn4, *BitBtn5;
    TProgressBar *ProgressBar1;
    QScrollBar *SB1;
    TDirectoryListBox *DLB1;
    QLineEdit *Edit1, *Edit2;
    TListBox *ListBox1;
    TStringGrid *SG1;
    TickTimer *Timer1;
    TForm2 *Form2 = nullptr;
    TFontDialog FD1;

    // The exercise the window shows (read-only from outside; the handlers drive it).
    const Exercise &exercise() const { return m_exercise; }

    void setRegionalSettings(const regional::RegionalSettings &settings) { m_regional = settings; }
    TImage *Image(int number) const; // Image2 .. Image11 by number

    // Handlers.
    void Button1Click();
    void BitBtn5Click();
    void Button5Click();
    void BitBtn1Click();
    void BitBtn2Click();
    void SG1GetEditText(int ACol, int ARow, QString &Value);
    void Button3Click();
    void Button4Click();
    void Button7Click();
    void Button2Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void Button8Click();
    void Timer1Timer();

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Built in formcontrols.cpp.
    void createControls();
    void createBottomStrip();
    void createPictureSide();
    void createColumnTop();
    void createColumnButtons();
    void nameControls();
    void connectHandlers();
    void layoutPanels();

    SoundOutcome golos(const QString &name);
    void ended();
    void showJudgement(const Exercise::Judgement &judgement);
    void showFolderInLabel3(const QString &path);
    void setCaption(QLabel *label, const QString &text);
    void setControlsVisible(std::initializer_list<QWidget *> widgets, bool visible);
    void catchUpTimeBar();
    void stepTimeBar(int ticks, int speed);

    // The program's pauses block the thread, so the time bar's ticks stand still during them.
    TickHoldingSleeper m_heldSleeper;
    Seams m_seams;
    Exercise m_exercise;
    regional::RegionalSettings m_regional;
    bool m_label3FollowsTree = false;
    int m_speed = 0; // the speed bar's setting the time bar's ticks so far went by
};
