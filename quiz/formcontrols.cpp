// The quiz window's controls: where each stands, its caption, font, colour and hint, which are
// shown at start, and the buttons' handlers connected through the error path.
#include "quiz/Unit1.h"

#include "platform/picturefile.h"
#include "platform/screen.h"
#include "platform/widgets/handlers.h"
#include "platform/widgets/look.h"
#include "platform/widgets/progressbar.h"
#include "quiz/controls/directorylistbox.h"
#include "quiz/controls/imagebox.h"
#include "quiz/controls/listbox.h"
#include "quiz/controls/stringgrid.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

using screen::Face;
using screen::designFont;

namespace {

const QColor navy(0, 0, 128);
const QColor blue(0, 0, 255);

void place(QWidget *w, int x, int y, int width, int height)
{
    w->setGeometry(screen::scaledRect(x, y, width, height));
}

// A label at its design place, in its font and colour, not yet sized.
QLabel *placedLabel(QWidget *parent, const QString &caption, int x, int y, const QFont &font, const QColor &colour)
{
    auto *l = new QLabel(caption, parent);
    l->setFont(font);
    if (colour.isValid())
        setColour(l, QPalette::WindowText, colour);
    l->move(screen::scaled(x), screen::scaled(y));
    return l;
}

// A label sized to its text, as the designer's auto-sized labels are.
QLabel *label(QWidget *parent, const QString &caption, int x, int y, const QFont &font, const QColor &colour = {})
{
    QLabel *l = placedLabel(parent, caption, x, y, font, colour);
    l->adjustSize();
    return l;
}

// Sizes a label to its text when it first shows: measuring a text loads its font, and the
// labels hidden at start need fonts nothing else on the first screen uses.
class SizeOnFirstShow : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            static_cast<QLabel *>(watched)->adjustSize();
            watched->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }
};

// A label hidden at start, sized to its text when it first shows.
QLabel *hiddenLabel(QWidget *parent, const QString &caption, int x, int y, const QFont &font, const QColor &colour = {})
{
    QLabel *l = placedLabel(parent, caption, x, y, font, colour);
    l->hide();
    l->installEventFilter(new SizeOnFirstShow(l));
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
    b->setIcon(QIcon(picturefile::readPixmap(glyph)));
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

// Controls are made in the order the form stacks them: a later one lies over an earlier one.
void TForm1::createControls()
{
    Panel1 = panel(this);
    Panel2 = panel(this);
    Panel3 = panel(this);
    createBottomStrip();
    createPictureSide();
    createColumnTop();
    createColumnButtons();
    nameControls();

    // At start the pupil sees only Load, Help and the (empty) folder label.
    for (QWidget *w : std::initializer_list<QWidget *>{
             Label1, Label2, Label4, Label6, Label8, Label9, Label10, Button2, Button3, ProgressBar1, SB1, DLB1,
             Button5, BitBtn1, BitBtn2, Edit1, Edit2, Button7, Button4, BitBtn3, BitBtn4, BitBtn5, ListBox1})
        w->hide();
    for (TImage *h : hearts)
        h->hide();
}

// The bottom strip: the emblem and the answer grid.
void TForm1::createBottomStrip()
{
    Image14 = new TImage(Panel1);
    place(Image14, 872, 48, 105, 145);
    Image14->setStretch(true);
    Image14->setPicture(picturefile::readPixmap(QStringLiteral(":/quiz/emblem.png")));

    SG1 = new TStringGrid(5, 7, Panel1);
    place(SG1, 1, 1, 792, 207);
    SG1->setDefaultSizes(screen::scaled(150), screen::scaled(24));
    SG1->setFont(designFont(Face::SansSerif, 13, true));
    SG1->onGetEditText = [this](int column, int row, QString &value) { SG1GetEditText(column, row, value); };
    SG1->hide();
}

// The right side, bottom to top: an empty label, the feedback caption, the question picture.
void TForm1::createPictureSide()
{
    LabelBack = new QLabel(Panel2);
    place(LabelBack, 40, 384, 3, 16);
    Label7 = label(Panel2, QStringLiteral("УДАЧИ !"), 217, 393, designFont(Face::SansSerif, 17, true, true), navy);
    Image1 = new TImage(Panel2);
    Image1->setStretch(true);
    Image1->setPicture(picturefile::readPixmap(QStringLiteral(":/quiz/photo.bmp")));
}

// The control column's top: captions, the ten hearts, Load, Font, Hint, the time bar, the speed
// bar and the folder tree.
void TForm1::createColumnTop()
{
    const QFont plain = designFont(Face::SansSerif, 13);
    const QFont bold13 = designFont(Face::SansSerif, 13, true);
    const QFont bold20 = designFont(Face::SansSerif, 20, true);
    Label1 = hiddenLabel(Panel3, QStringLiteral("БАНК"), 24, 32, bold20);
    Label2 = hiddenLabel(Panel3, QStringLiteral("max          СКОРОСТЬ       min"), 24, 256, bold13);
    Label3 = label(Panel3, QString(), 16, 296, bold13, blue);
    Label4 = hiddenLabel(Panel3, QString(), 24, 0, bold20);
    Label6 = hiddenLabel(Panel3, QStringLiteral("Выберите шрифт "), 184, 64, bold13);
    Label8 = hiddenLabel(Panel3, QStringLiteral("Label8"), 112, 8, plain);
    Label9 = hiddenLabel(Panel3, QStringLiteral("Щёлкните  по кнопке \"Дальше\" "), 160, 240,
                   designFont(Face::SansSerif, 13, true, true), navy);
    Label10 = hiddenLabel(Panel3, QStringLiteral("Label10"), 184, 24, plain);

    const QPixmap heart = picturefile::readPixmap(QStringLiteral(":/quiz/heart.png"));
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
}

// The control column's buttons of the exercise, the two hidden fields and the lesson list.
void TForm1::createColumnButtons()
{
    const QFont plain = designFont(Face::SansSerif, 13);
    const QFont bold13 = designFont(Face::SansSerif, 13, true);
    const QFont bold17 = designFont(Face::SansSerif, 17, true);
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

    ListBox1 = new TListBox(screen::scaled(16), Panel3);
    place(ListBox1, 24, 56, 137, 177);
}

// The form's own names, which the tests and the accessibility tree know the controls by.
void TForm1::nameControls()
{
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
}

// Every button runs its handler through the one error path: a failure ends the handler and shows
// in the error box.
void TForm1::connectHandlers()
{
    connectHandler(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connectHandler(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connectHandler(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    connectHandler(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
    connectHandler(Button5, &QPushButton::clicked, this, &TForm1::Button5Click);
    connectHandler(Button7, &QPushButton::clicked, this, &TForm1::Button7Click);
    connectHandler(Button8, &QPushButton::clicked, this, &TForm1::Button8Click);
    connectHandler(BitBtn1, &QPushButton::clicked, this, &TForm1::BitBtn1Click);
    connectHandler(BitBtn2, &QPushButton::clicked, this, &TForm1::BitBtn2Click);
    connectHandler(BitBtn3, &QPushButton::clicked, this, &TForm1::BitBtn3Click);
    connectHandler(BitBtn4, &QPushButton::clicked, this, &TForm1::BitBtn4Click);
    connectHandler(BitBtn5, &QPushButton::clicked, this, &TForm1::BitBtn5Click);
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

