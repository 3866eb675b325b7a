#include "quiz/Unit1.h"

#include "platform/displaytext.h"
#include "platform/files.h"
#include "platform/ioerror.h"
#include "platform/pause.h"
#include "platform/screen.h"
#include "platform/widgets/look.h"
#include "platform/widgets/progressbar.h"
#include "quiz/Unit2.h"
#include "quiz/controls/directorylistbox.h"
#include "quiz/controls/imagebox.h"
#include "quiz/controls/inputbox.h"
#include "quiz/controls/listbox.h"
#include "quiz/controls/stringgrid.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

using screen::Face;
using screen::designFont;

TForm1::TForm1(Seams seams, QWidget *parent)
    : QWidget(parent)
    , FD1(designFont(Face::SansSerif, 13))
    , m_heldSleeper(seams.sleeper)
    , m_seams{m_heldSleeper, seams.clock, seams.random, seams.sound}
    , m_exercise(seams.random, seams.clock)
    , m_regional(regional::RegionalSettings::fromLocale(QLocale::system()))
{
    setWindowTitle(QStringLiteral("Velgo"));
    setFont(designFont(Face::SansSerif, 13));
    resize(screen::scaled(786), screen::scaled(561));
    centreOnScreen(this);
    createControls();
    connectHandlers();
    layoutPanels();

    // The time bar counts from the window's creation on, shown or not. Its 10 ms ticks are
    // counted when the bar is read or shown; the window is woken only when a tick changes what
    // the visible bar shows, not a hundred times a second.
    Timer1 = new TickTimer(10, this);
    m_heldSleeper.setTimer(Timer1);
    m_speed = SB1->value();
    ProgressBar1->onCatchUp = [this] { catchUpTimeBar(); };
    connect(Timer1, &TickTimer::woken, this, &TForm1::catchUpTimeBar);
    connect(SB1, &QScrollBar::valueChanged, this, [this](int speed) {
        // The ticks before the change went by the old setting.
        catchUpTimeBar();
        m_speed = speed;
        catchUpTimeBar();
    });
    Timer1->start();

    Form2 = new TForm2(this);
    // Closing the main window ends the program even while the help window is open.
    Form2->setAttribute(Qt::WA_QuitOnClose, false);
}

TForm1::~TForm1()
{
    delete Form2;
}

void TForm1::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutPanels();
}

void TForm1::changeEvent(QEvent *event)
{
    // The regional date and time settings are read again whenever the system says they changed.
    if (event->type() == QEvent::LocaleChange)
        m_regional = regional::RegionalSettings::fromLocale(QLocale::system());
    QWidget::changeEvent(event);
}

// Closed after Begin and before the end, the exercise leaves its unfinished record.
void TForm1::closeEvent(QCloseEvent *event)
{
    m_exercise.leave(m_regional);
    QWidget::closeEvent(event);
}

TImage *TForm1::Image(int number) const
{
    return hearts.at(number - 2);
}

SoundOutcome TForm1::golos(const QString &name)
{
    return m_seams.sound.golos(name);
}

// A label shows at most a readable start of its text (a lesson's line can be megabytes long).
void TForm1::setCaption(QLabel *label, const QString &text)
{
    label->setText(displaytext::cut(text));
    label->adjustSize();
}

void TForm1::setControlsVisible(std::initializer_list<QWidget *> widgets, bool visible)
{
    for (QWidget *w : widgets)
        w->setVisible(visible);
}

void TForm1::showFolderInLabel3(const QString &path)
{
    m_exercise.setLessonDir(path);
    const QFontMetrics metrics(Label3->font());
    const int room = screen::scaled(161);
    setCaption(Label3, lesson::shortenPath(files::readablePath(path), [&](const QString &s) {
        return metrics.horizontalAdvance(s) <= room;
    }));
}

// Load: the pupil's name, then the lesson list from the base folder's menu.
void TForm1::Button1Click()
{
    const QString name =
        InputBox(QStringLiteral("Давайте познакомимся !"), QStringLiteral("Как Вас величать ?"), QString(), this);
    setCaption(Label1, QStringLiteral("Укажите каталог занятия:"));
    setControlsVisible({Label1, Button5, ListBox1, BitBtn5}, true);
    m_exercise.load(name, DLB1->Directory());
    if (!lesson::hasMenu(m_exercise.baseDir()))
        return;
    // Each entry shows the start of its line and keeps the whole line for the lookup.
    for (const QString &line : lesson::readMenu(m_exercise.baseDir())) {
        auto *entry = new QListWidgetItem(displaytext::cut(line), ListBox1);
        entry->setData(Qt::UserRole, line);
    }
    ListBox1->clearSelection();
    // An empty menu is no dead end: Load stays offered until there is a lesson to choose.
    if (ListBox1->count() > 0)
        Button1->hide();
}

// Refine folder: the folder tree takes the list's place and Label3 follows it from now on.
void TForm1::BitBtn5Click()
{
    ListBox1->hide();
    m_label3FollowsTree = true;
    showFolderInLabel3(DLB1->Directory());
    DLB1->show();
}

// Show task: the selected lesson's answer texts into the task table and the grid.
void TForm1::Button5Click()
{
    setControlsVisible({Button2, Label6}, true);
    const QList<QListWidgetItem *> selected = ListBox1->selectedItems();
    if (selected.isEmpty())
        throw AppError(QStringLiteral("List index out of bounds (-1)"));
    const QString entry = selected.first()->data(Qt::UserRole).toString();
    const QString lessonDir = lesson::lessonFolder(m_exercise.baseDir(), entry);
    setCaption(Label3, QDir::toNativeSeparators(files::readablePath(lessonDir)));
    if (m_exercise.loadLesson(lessonDir, entry) == 0) {
        // A folder with no task cannot be an exercise: the window goes back to the lesson list.
        if (m_label3FollowsTree) {
            showFolderInLabel3(DLB1->Directory());
        } else {
            m_exercise.setLessonDir(QString());
            setCaption(Label3, QString());
        }
        setControlsVisible({Button2, Label6, SG1, BitBtn1}, false);
        return;
    }
    for (int row = 0; row < 7; ++row)
        for (int column = 0; column < 5; ++column)
            SG1->setCells(column, row, m_exercise.taskText()[row * 5 + column + 1]);
    setControlsVisible({SG1, Button2, BitBtn1}, true);
}

// Begin: the ten questions are drawn.
void TForm1::BitBtn1Click()
{
    setCaption(Label1, QStringLiteral("Щёлкнете по кнопке \"Дальше\""));
    Image14->hide();
    Label1->show();
    setControlsVisible({Label6, DLB1, Button5, Label3, Button1}, false);
    setControlsVisible({SB1, ProgressBar1, Label2}, true);
    m_exercise.begin();
    setControlsVisible({BitBtn1, BitBtn5}, false);
    BitBtn2->show();
}

// Next: the attention sound, then the next question's sound and picture (or the end).
void TForm1::BitBtn2Click()
{
    golos(m_exercise.baseFile(lesson::attentionSound));
    pauseIgnoringInput(m_seams.sleeper, 2000);
    setCaption(Label1, QStringLiteral("ВАШ БАНК:"));
    setControlsVisible({Label9, Label8, ListBox1}, false);
    setControlsVisible({Button3, Button4, BitBtn3, BitBtn4}, true);
    const Exercise::Question question = m_exercise.next();
    if (question.ended) {
        ended();
        return;
    }
    Edit1->setText(question.taskNo);
    m_exercise.soundStarted(golos(question.sound));
    try {
        Image1->loadFromFile(question.picture);
    } catch (const AppError &) {
        // The question is asked all the same; the old picture and the time bar stay.
        return;
    }
    ProgressBar1->setPosition(0);
    ProgressBar1->show();
    Timer1->start();
}

// The grid judges the cell the pupil selected.
void TForm1::SG1GetEditText(int ACol, int ARow, QString &Value)
{
    Value = SG1->Cells(ACol, ARow);
    const int cell = ARow * 5 + ACol + 1;
    Edit2->setText(QString::number(cell));
    showJudgement(m_exercise.judge(cell));
}

// The sound always; the question's heart while a question runs; the caption except right after
// the end.
void TForm1::showJudgement(const Exercise::Judgement &judgement)
{
    golos(judgement.sound);
    if (judgement.heart)
        Image(judgement.heart + 1)->setVisible(judgement.right);
    if (judgement.caption.isEmpty())
        return;
    setCaption(Label7, judgement.caption);
    Label9->show();
}

// Hint: the answer's text, for five points.
void TForm1::Button3Click()
{
    golos(m_exercise.baseFile(lesson::attentionSound));
    setCaption(Label8, m_exercise.hint());
    Label8->show();
}

// Repeat: the question's sound once more.
void TForm1::Button4Click()
{
    m_exercise.soundStarted(golos(m_exercise.repeat()));
}

// The end: the result line goes into the results file, then the final score shows.
void TForm1::ended()
{
    setCaption(Label2, QStringLiteral("  ...   и напоследок  !"));
    Image14->show();
    golos(m_exercise.baseFile(lesson::rightSound));
    const QString score = m_exercise.finish(m_regional);
    Button7->show();
    setColour(Label1, QPalette::WindowText, QColor(255, 0, 0));
    setCaption(Label1, score);
    setControlsVisible({BitBtn2, Button2, Button3, Button4, Button8, BitBtn3, BitBtn4, ProgressBar1}, false);
}

// Exit: the farewell sound is let play, then the program ends.
void TForm1::Button7Click()
{
    golos(m_exercise.baseFile(lesson::attentionSound));
    pauseIgnoringInput(m_seams.sleeper, 3000);
    close();
    QCoreApplication::quit();
}

// Font: the grid takes the font the pupil confirms; the dialog starts from its own last answer.
void TForm1::Button2Click()
{
    if (FD1.Execute(this))
        SG1->setFont(FD1.Font);
}

void TForm1::BitBtn3Click()
{
    Image1->setStretch(true);
}

void TForm1::BitBtn4Click()
{
    Image1->setStretch(false);
    Image1->setCenter(true);
}

void TForm1::Button8Click()
{
    Form2->show();
    Form2->raise();
    Form2->activateWindow();
}

// The time bar: one step per tick, up to the speed bar's setting.
void TForm1::Timer1Timer()
{
    stepTimeBar(1, SB1->value());
}

// Several ticks at one setting make the same steps as one tick at a time: the position only
// grows, and once the bar has been shown it stops at the maximum.
void TForm1::stepTimeBar(int ticks, int speed)
{
    ProgressBar1->setMax(speed);
    ProgressBar1->setPosition(ProgressBar1->Position() + ticks);
}

void TForm1::catchUpTimeBar()
{
    if (const int due = Timer1->takeDue())
        stepTimeBar(due, m_speed);
    Timer1->wakeAfter(ProgressBar1->isVisible() ? ProgressBar1->stepsUntilRedraw() : 0);
}
