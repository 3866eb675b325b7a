/*
 * Builds the help window: fixed instructions over a gradient, cut to an oval. The constructor
 * makes the label, text box and button, then calls FormCreate, which colours them and so has to
 * run after they exist. A resize rebuilds the oval, and a repaint takes the gradient's size from
 * the main window as it is at that moment. OK only hides the window, so the same object can be
 * shown again.
 */
#include "quiz/Unit2.h"

#include "platform/screen.h"
#include "platform/widgets/handlers.h"
#include "platform/widgets/look.h"
#include "quiz/helpgradient.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegion>
#include <QScreen>

using namespace Qt::StringLiterals;

QStringList TForm2::helpLines()
{
    // Line breaks are set by hand, down to a word split across two entries; an empty string gives
    // a blank line.
    return {
        u"                                   Порядок действия в программе."_s,
        QString(),
        u"  Нажав на кнопку \"Загрузка\", Вам необходимо выбрать рабочий "_s,
        u"каталог с  заданиями и щёлкнуть по нему два раза. Синим цветом "_s,
        u"отслеживается контроль выбора. Щёлкните по кнопке \"Вывести"_s,
        u"задание\",  установите  шрифт  с  помощью  кнопок  \"Шрифт\"  и"_s,
        u"\"Начинаем\"."_s,
        u"  Выполнение задания начинается при нажатии на кнопку \"Дальше\"."_s,
        u"Для  этой  цели  Вам  необходимо  прослушать  вопрос  и  выбрать"_s,
        u"ответ в таблице.  Вопрос  можно  повторить   нажатием  кнопки"_s,
        u"\"Повтор\". В любой момент Вы можете поменять шрифт и вызвать"_s,
        u"подсказку.  Вызов  подсказки  и  неправильный  ответ  уменьшает"_s,
        u"количество  баллов.  Программа  отслеживает  действия  поль -"_s,
        u"зователя и подсчитывает общую сумму баллов."_s,
        QString(),
        u"                                                         Желаю успехов !"_s,
        QString(),
    };
}

TForm2::TForm2(QWidget *mainWindow, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), mainWindow(mainWindow)
{
    setWindowTitle(u"Справка"_s);
    setFont(screen::designFont(screen::Face::SansSerif, 13));
    setColour(this, QPalette::Window, QColor(192, 192, 192));
    resize(screen::scaled(610), screen::scaled(581));

    Label1 = new QLabel(QStringLiteral("HELP"), this);
    Label1->setGeometry(screen::scaledRect(280, 8, 46, 19));
    Label1->setFont(screen::designFont(screen::Face::Serif, 17, true));
    setColour(Label1, QPalette::WindowText, QColor(0, 0, 255));

    Memo1 = new QPlainTextEdit(this);
    Memo1->setGeometry(screen::scaledRect(64, 176, 489, 241));
    Memo1->setPlainText(helpLines().join(u'\n'));

    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setGeometry(screen::scaledRect(272, 432, 75, 25));
    connectHandler(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);

    centreOnScreen(this);

    FormCreate();
}

void TForm2::FormCreate()
{
    applyOvalOutline();
    setColour(Memo1, QPalette::Base, QColor(150, 200, 50));
    // A label leaves its background unpainted by default, so without this the Window colour would
    // not show over the gradient.
    Label1->setAutoFillBackground(true);
    setColour(Label1, QPalette::Window, QColor(150, 200, 250));
}

void TForm2::applyOvalOutline()
{
    // A mask keeps its old shape when the size changes, and what lies outside it is neither drawn
    // nor clickable.
    setMask(QRegion(rect(), QRegion::Ellipse));
}

void TForm2::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    applyOvalOutline();
}

void TForm2::paintEvent(QPaintEvent *)
{
    FormPaint();
}

// The gradient follows the main window's outer size, not this window's: only its top rows
// fall inside the oval.
void TForm2::FormPaint()
{
    // The QPointer turns null once the main window is destroyed; the plain grey background then
    // stays.
    if (!mainWindow)
        return;
    const QRect outer = mainWindow->frameGeometry();
    const int height = outer.height();
    const int width = outer.width();
    QPainter painter(this);
    // One-pixel strips from this window's top left corner: an outer frame of 800 by 600 gives 600
    // strips 799 wide, clipped where they leave this window.
    for (int y = 0; y < height; ++y)
        painter.fillRect(0, y, width - 1, 1, helpgradient::rowColour(y, height));
}

void TForm2::Button1Click()
{
    hide();
}
