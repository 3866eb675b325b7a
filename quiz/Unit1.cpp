#include "quiz/Unit1.h"

#include "platform/displaytext.h"
#include "platform/files.h"
#include "platform/ioerror.h"
#include "platform/progressbar.h"
#include "platform/screen.h"
#include "quiz/Unit2.h"
#include "quiz/directorylistbox.h"
#include "quiz/imagebox.h"
#include "quiz/inputbox.h"
#include "quiz/stringgrid.h"

#include <QDir>
#include <QEvent>
#include <QFontDialog>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>

using screen::Face;
using screen::designFont;

namespace {

const QColor navy(0, 0, 128);
const QColor blue(0, 0, 255);
const QColor red(255, 0, 0);

void place(QWidget *w, int x, int y, int width, int height)
{
    w->setGeometry(screen::scaledRect(x, y, width, height));
}

void setLabelColour(QLabel *l, const QColor &colour)
{
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, colour);
    l->setPalette(p);
}

// A label sized to its text, as the designer's auto-sized labels are.
QLabel *label(QWidget *parent, const QString &caption, int x, int y, const QFont &font, const QColor &colour = {})
{
    auto *l = new QLabel(caption, parent);
    l->setFont(font);
    if (colour.isValid())
        setLabelColour(l, colour);
    l->move(screen::scaled(x), screen::scaled(y));
    l->adjustSize();
    return l;
}

QPushButton *button(QWidget *parent, const QString &caption, int x, int y, int w, int h, const QFont &font)
{
    auto *b = new QPushButton(caption, parent);
    b->setFont(font);
    place(b, x, y, w, h);
    return b;
}

// A button with a small picture right of its caption (or alone).
QPushButton *glyphButton(QWidget *parent, const QString &caption, const QString &glyph, QSize glyphSize, int x, int y,
                         int w, int h, const QFont &font)
{
    QPushButton *b = button(parent, caption, x, y, w, h, font);
    b->setIcon(QIcon(glyph));
    b->setIconSize(QSize(screen::scaled(glyphSize.width()), screen::scaled(glyphSize.height())));
    b->setLayoutDirection(Qt::RightToLeft);
    return b;
}

QFrame *panel(QWidget *parent)
{
    auto *p = new QFrame(parent);
    p->setFrameStyle(QFrame::Panel | QFrame::Raised);
    p->setLineWidth(1);
    return p;
}

} // namespace

TForm1::TForm1(Seams seams, QWidget *parent)
    : QWidget(parent)
    , m_seams(seams)
    , m_regional(exercise::RegionalSettings::fromLocale(QLocale::system()))
{
    setWindowTitle(QStringLiteral("Velgo"));
    setFont(designFont(Face::SansSerif, 13));
    fd1Font = designFont(Face::SansSerif, 13);
    resize(screen::scaled(786), screen::scaled(561));
    if (const QScreen *s = QGuiApplication::primaryScreen()) {
        QRect frame = geometry();
        frame.moveCenter(s->availableGeometry().center());
        move(frame.topLeft());
    }
    createControls();
    layoutPanels();

    // The time bar counts from the window's creation on, shown or not.
    Timer1 = new QTimer(this);
    Timer1->setInterval(10);
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    Timer1->start();

    Form2 = new TForm2(this);
    // Closing the main window ends the program even while the help window is open.
    Form2->setAttribute(Qt::WA_QuitOnClose, false);
}

TForm1::~TForm1()
{
    delete Form2;
}

void TForm1::createControls()
{
    const QFont plain = designFont(Face::SansSerif, 13);
    const QFont bold13 = designFont(Face::SansSerif, 13, true);
    const QFont bold17 = designFont(Face::SansSerif, 17, true);
    const QFont bold20 = designFont(Face::SansSerif, 20, true);

    Panel1 = panel(this);
    Panel2 = panel(this);
    Panel3 = panel(this);

    // The bottom strip: the emblem and the answer grid.
    Image14 = new TImage(Panel1);
    place(Image14, 872, 48, 105, 145);
    Image14->setStretch(true);
    Image14->setPicture(QPixmap(QStringLiteral(":/quiz/emblem.png")));

    SG1 = new TStringGrid(5, 7, Panel1);
    place(SG1, 1, 1, 792, 207);
    SG1->setDefaultSizes(screen::scaled(150), screen::scaled(24));
    SG1->setFont(designFont(Face::SansSerif, 13, true));
    SG1->onGetEditText = [this](int column, int row, QString &value) { SG1GetEditText(column, row, value); };
    SG1->hide();

    // The right side, bottom to top: an empty label, the feedback caption, the question picture.
    LabelBack = new QLabel(Panel2);
    place(LabelBack, 40, 384, 3, 16);
    Label7 = label(Panel2, QStringLiteral("УДАЧИ !"), 217, 393, designFont(Face::SansSerif, 17, true, true), navy);
    Image1 = new TImage(Panel2);
    Image1->setStretch(true);
    Image1->setPicture(QPixmap(QStringLiteral(":/quiz/photo.png")));

    // The control column.
    Label1 = label(Panel3, QStringLiteral("БАНК"), 24, 32, bold20);
    Label2 = label(Panel3, QStringLiteral("max          СКОРОСТЬ       min"), 24, 256, bold13);
    Label3 = label(Panel3, QString(), 16, 296, bold13, blue);
    Label4 = label(Panel3, QString(), 24, 0, bold20);
    Label6 = label(Panel3, QStringLiteral("Выберите шрифт "), 184, 64, bold13);
    Label8 = label(Panel3, QStringLiteral("Label8"), 112, 8, plain);
    Label9 = label(Panel3, QStringLiteral("Щёлкните  по кнопке \"Дальше\" "), 160, 240,
                   designFont(Face::SansSerif, 13, true, true), navy);
    Label10 = label(Panel3, QStringLiteral("Label10"), 184, 24, plain);

    const QPixmap heart(QStringLiteral(":/quiz/heart.png"));
    for (int k = 0; k < 10; ++k) {
        auto *h = new TImage(Panel3);
        place(h, 16 + (k % 5) * 48, k < 5 ? 80 : 128, 49, 49);
        h->setPicture(heart);
        hearts[k] = h;
    }

    Button1 = button(Panel3, QStringLiteral("Загрузка"), 16, 0, 81, 25, bold13);
    Button2 = button(Panel3, QStringLiteral("Шрифт"), 344, 32, 67, 25, plain);
    Button3 = button(Panel3, QStringLiteral("Подсказка"), 24, 0, 81, 25, plain);

    ProgressBar1 = new TProgressBar(Panel3);
    ProgressBar1->setMax(100);

    SB1 = new QScrollBar(Qt::Horizontal, Panel3);
    place(SB1, 25, 273, 200, 20);
    SB1->setRange(100, 2000);
    SB1->setValue(2000);
    SB1->setSingleStep(10);
    SB1->setPageStep(10);

    DLB1 = new TDirectoryListBox(Panel3);
    place(DLB1, 16, 56, 161, 177);
    connect(DLB1, &TDirectoryListBox::directoryChanged, this, [this](const QString &path) {
        if (m_label3FollowsTree)
            showFolderInLabel3(path);
    });

    Button5 = button(Panel3, QStringLiteral("Вывести задание"), 16, 240, 163, 25, bold13);
    Button5->setToolTip(QStringLiteral("Это та папка ?"));
    Button5->setCursor(Qt::PointingHandCursor);
    BitBtn1 = glyphButton(Panel3, QStringLiteral("НАЧИНАЕМ"), QStringLiteral(":/quiz/glyph-right.png"), {12, 16}, 256,
                          112, 137, 41, bold17);
    BitBtn1->setToolTip(QStringLiteral("Загружаю !"));
    BitBtn1->setCursor(Qt::PointingHandCursor);
    BitBtn2 = glyphButton(Panel3, QStringLiteral("Дальше"), QStringLiteral(":/quiz/glyph-right.png"), {12, 16}, 256,
                          264, 153, 33, designFont(Face::SansSerif, 17, true, true));
    BitBtn2->setToolTip(QStringLiteral("Вопрос"));
    BitBtn2->setCursor(Qt::PointingHandCursor);

    Edit1 = new QLineEdit(Panel3);
    place(Edit1, 184, 32, 33, 24);
    Edit2 = new QLineEdit(Panel3);
    place(Edit2, 224, 32, 41, 24);

    Button7 = button(Panel3, QStringLiteral("Выход"), 272, 176, 75, 25, bold13);
    Button4 = button(Panel3, QStringLiteral("Повтор"), 344, 64, 67, 25, plain);
    Button4->setToolTip(QStringLiteral("Повторить вопрос"));
    Button8 = button(Panel3, QStringLiteral("Справка"), 344, 0, 67, 25, plain);
    BitBtn3 = glyphButton(Panel3, QString(), QStringLiteral(":/quiz/glyph-up.png"), {16, 12}, 368, 96, 25, 17, plain);
    BitBtn3->setToolTip(QStringLiteral("Увеличить"));
    BitBtn4 = glyphButton(Panel3, QString(), QStringLiteral(":/quiz/glyph-down.png"), {16, 12}, 368, 112, 25, 17, plain);
    BitBtn4->setToolTip(QStringLiteral("Норма"));
    BitBtn5 = glyphButton(Panel3, QString(), QStringLiteral(":/quiz/glyph-folder.png"), {16, 16}, 312, 0, 25, 25, plain);
    BitBtn5->setToolTip(QStringLiteral("Уточнение загрузки"));

    ListBox1 = new QListWidget(Panel3);
    place(ListBox1, 24, 56, 137, 177);

    const std::initializer_list<std::pair<QWidget *, const char *>> names{
        {Panel1, "Panel1"},     {Panel2, "Panel2"},     {Panel3, "Panel3"},     {Image1, "Image1"},
        {Image14, "Image14"},   {SG1, "SG1"},           {Label1, "Label1"},     {Label2, "Label2"},
        {Label3, "Label3"},     {Label4, "Label4"},     {Label6, "Label6"},     {Label7, "Label7"},
        {Label8, "Label8"},     {Label9, "Label9"},     {Label10, "Label10"},   {Button1, "Button1"},
        {Button2, "Button2"},   {Button3, "Button3"},   {Button4, "Button4"},   {Button5, "Button5"},
        {Button7, "Button7"},   {Button8, "Button8"},   {BitBtn1, "BitBtn1"},   {BitBtn2, "BitBtn2"},
        {BitBtn3, "BitBtn3"},   {BitBtn4, "BitBtn4"},   {BitBtn5, "BitBtn5"},   {ProgressBar1, "ProgressBar1"},
        {SB1, "SB1"},           {DLB1, "DLB1"},         {Edit1, "Edit1"},       {Edit2, "Edit2"},
        {ListBox1, "ListBox1"},
    };
    for (const auto &[widget, name] : names)
        widget->setObjectName(QLatin1String(name));
    for (int k = 0; k < 10; ++k)
        hearts[k]->setObjectName(QStringLiteral("Image%1").arg(k + 2));

    // At start the pupil sees only Load, Help and the (empty) folder label.
    for (QWidget *w : std::initializer_list<QWidget *>{
             Label1, Label2, Label4, Label6, Label8, Label9, Label10, Button2, Button3, ProgressBar1, SB1, DLB1,
             Button5, BitBtn1, BitBtn2, Edit1, Edit2, Button7, Button4, BitBtn3, BitBtn4, BitBtn5, ListBox1})
        w->hide();
    for (TImage *h : hearts)
        h->hide();

    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TForm1::Button5Click);
    connect(Button7, &QPushButton::clicked, this, &TForm1::Button7Click);
    connect(Button8, &QPushButton::clicked, this, &TForm1::Button8Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm1::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm1::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TForm1::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &TForm1::BitBtn4Click);
    connect(BitBtn5, &QPushButton::clicked, this, &TForm1::BitBtn5Click);
}

void TForm1::layoutPanels()
{
    const int bottom = screen::scaled(209);
    const int left = screen::scaled(416);
    const int top = qMax(0, height() - bottom);
    Panel1->setGeometry(0, top, width(), qMin(bottom, height()));
    Panel3->setGeometry(0, 0, left, top);
    Panel2->setGeometry(left, 0, qMax(0, width() - left), top);
    Image1->setGeometry(Panel2->contentsRect());
    const int barHeight = screen::scaled(20);
    ProgressBar1->setGeometry(1, qMax(0, top - barHeight - 1), screen::scaled(414), barHeight);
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
        m_regional = exercise::RegionalSettings::fromLocale(QLocale::system());
    QWidget::changeEvent(event);
}

TImage *TForm1::Image(int number) const
{
    return hearts.at(number - 2);
}

QString TForm1::baseFile(const QString &name) const
{
    return files::joinPath(baseDir, name);
}

void TForm1::golos(const QString &name)
{
    m_seams.sound.golos(name);
}

void TForm1::showFolderInLabel3(const QString &path)
{
    lessonDir = path;
    const QFontMetrics metrics(Label3->font());
    const int room = screen::scaled(161);
    Label3->setText(displaytext::cut(lesson::shortenPath(files::readablePath(path), [&](const QString &s) {
        return metrics.horizontalAdvance(s) <= room;
    })));
    Label3->adjustSize();
}

// Load: the pupil's name, then the lesson list from the base folder's menu.
void TForm1::Button1Click()
{
    pupilName = InputBox(QStringLiteral("Давайте познакомимся !"), QStringLiteral("Как Вас величать ?"), QString(), this);
    Label1->setText(QStringLiteral("Укажите каталог занятия:"));
    Label1->adjustSize();
    Label1->show();
    Button5->show();
    ListBox1->show();
    BitBtn5->show();
    baseDir = DLB1->Directory();
    bank = 0;
    if (!lesson::hasMenu(baseDir))
        return;
    // Each entry shows the start of its line and keeps the whole line for the lookup.
    for (const QString &line : lesson::readMenu(baseDir)) {
        auto *entry = new QListWidgetItem(displaytext::cut(line), ListBox1);
        entry->setData(Qt::UserRole, line);
    }
    ListBox1->clearSelection();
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
    Button2->show();
    Label6->show();
    const QList<QListWidgetItem *> selected = ListBox1->selectedItems();
    if (selected.isEmpty())
        throw AppError(QStringLiteral("List index out of bounds (-1)"));
    lessonDir = lesson::lessonFolder(baseDir, selected.first()->data(Qt::UserRole).toString());
    Label3->setText(displaytext::cut(QDir::toNativeSeparators(files::readablePath(lessonDir))));
    Label3->adjustSize();
    taskCount = lesson::loadTasks(lessonDir, taskText);
    for (int row = 0; row < 7; ++row)
        for (int column = 0; column < 5; ++column)
            SG1->setCells(column, row, taskText[row * 5 + column + 1]);
    SG1->show();
    Button2->show();
    BitBtn1->show();
}

// Begin: the ten questions are drawn.
void TForm1::BitBtn1Click()
{
    Label1->setText(QStringLiteral("Щёлкнете по кнопке \"Дальше\""));
    Label1->adjustSize();
    Image14->hide();
    Label1->show();
    for (QWidget *w : std::initializer_list<QWidget *>{Label6, DLB1, Button5, Label3, Button1})
        w->hide();
    SB1->show();
    ProgressBar1->show();
    Label2->show();
    const std::array<int, 10> drawn =
        taskCount <= 10 ? exercise::Do9(m_seams.random, taskCount) : exercise::Do10(m_seams.random, taskCount);
    std::copy(drawn.begin(), drawn.end(), order.begin() + 1);
    BitBtn1->hide();
    BitBtn5->hide();
    BitBtn2->show();
    questionNo = 0;
}

// Next: the attention sound, then the next question's sound and picture (or the end).
void TForm1::BitBtn2Click()
{
    golos(baseFile(QStringLiteral("W.wav")));
    m_seams.sleeper.sleep(2000);
    Label1->setText(QStringLiteral("ВАШ БАНК:"));
    Label1->adjustSize();
    Label9->hide();
    Label8->hide();
    ListBox1->hide();
    Button3->show();
    Button4->show();
    BitBtn3->show();
    BitBtn4->show();
    ++questionNo;
    if (questionNo >= 11) {
        ended();
        return;
    }
    taskNo = QString::number(order[questionNo]);
    const QString sound = lesson::taskFile(lessonDir, taskNo, QStringLiteral(".wav"));
    const QString picture = lesson::taskFile(lessonDir, taskNo, QStringLiteral(".bmp"));
    Edit1->setText(taskNo);
    golos(sound);
    try {
        Image1->loadFromFile(picture);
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
    Edit2->setText(QString::number(ARow * 5 + ACol + 1));
    expectedText = Edit1->text();
    if (expectedText == Edit2->text())
        udacha();
    else
        neudacha();
}

void TForm1::udacha()
{
    showJudgement(QStringLiteral("da.wav"), exercise::rightStep, true, QStringLiteral("МОЛОДЕЦ !"));
}

void TForm1::neudacha()
{
    showJudgement(QStringLiteral("net.wav"), exercise::wrongStep, false, QStringLiteral("ВНИМАТЕЛЬНЕЙ !"));
}

// The sound and the score always; the question's heart while a question runs; the caption
// except after the end.
void TForm1::showJudgement(const QString &sound, int step, bool heart, const QString &caption)
{
    golos(baseFile(sound));
    bank += step;
    if (questionNo >= 1 && questionNo <= 10)
        Image(questionNo + 1)->setVisible(heart);
    else if (questionNo == 11)
        return;
    Label7->setText(caption);
    Label7->adjustSize();
    Label9->show();
}

// Hint: the answer's text, for five points.
void TForm1::Button3Click()
{
    golos(baseFile(QStringLiteral("W.wav")));
    bool ok = false;
    int n = Edit1->text().toInt(&ok);
    if (!ok)
        n = 1;
    Label8->setText(displaytext::cut(lesson::taskText(taskText, n)));
    Label8->adjustSize();
    Label8->show();
    bank += exercise::hintStep;
}

// Repeat: the question's sound once more.
void TForm1::Button4Click()
{
    golos(lesson::taskFile(lessonDir, taskNo, QStringLiteral(".wav")));
}

// The end: the result line goes into the results file, then the final score shows.
void TForm1::ended()
{
    Label2->setText(QStringLiteral("  ...   и напоследок  !"));
    Label2->adjustSize();
    Image14->show();
    golos(baseFile(QStringLiteral("da.wav")));
    if (pupilName.isEmpty())
        pupilName = QStringLiteral("Неизвестный");
    const QString line = exercise::resultLine(m_seams.clock.now(), pupilName, bank, m_regional);
    exercise::appendResultLine(baseFile(QStringLiteral("rezultat.txt")), line);
    Button7->show();
    setLabelColour(Label1, red);
    Label1->setText(exercise::scoreLine(bank));
    Label1->adjustSize();
    for (QWidget *w : std::initializer_list<QWidget *>{BitBtn2, Button2, Button3, Button4, Button8, BitBtn3, BitBtn4,
                                                        ProgressBar1})
        w->hide();
}

// Exit: the farewell sound is let play, then the program ends.
void TForm1::Button7Click()
{
    golos(baseFile(QStringLiteral("W.wav")));
    m_seams.sleeper.sleep(3000);
    close();
    QCoreApplication::quit();
}

// Font: the grid takes the font the pupil confirms; the dialog starts from its own last answer.
void TForm1::Button2Click()
{
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, fd1Font, this, QString(), QFontDialog::DontUseNativeDialog);
    if (!ok)
        return;
    fd1Font = chosen;
    SG1->setFont(chosen);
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
    ProgressBar1->setMax(SB1->value());
    ProgressBar1->setPosition(ProgressBar1->Position() + 1);
}
