// The help window as the pupil meets it: oval outline, the gradient taken from the main
// window's size, the instructions, and OK hiding the same window that shows again.
#include "platform/screen.h"
#include "quiz/Unit2.h"
#include "quiz/helpgradient.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextBlock>

using namespace Qt::StringLiterals;

namespace {

// Share of the widget's own picture drawn in `colour`.
double shareOf(QWidget *widget, const QColor &colour)
{
    // The widget is rendered into a picture without having to be shown, so the colour tests need
    // no visible window.
    const QImage image = widget->grab().toImage();
    qsizetype hits = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            hits += image.pixelColor(x, y).rgb() == colour.rgb();
    // A share rather than a count keeps the result independent of the widget's size and the
    // screen's scale.
    return double(hits) / double(image.width() * image.height());
}

} // namespace

// The tests that need a window make a plain QWidget as the main window and a TForm2 on top of it.
// The main window is declared first so that it outlives the form. Tests with a _data partner run
// once for each of its rows.
class HelpWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void rowBlue_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("blue");
        QTest::newRow("top") << 1000 << 0 << 255;
        // The expected blue is 255 * (height - y) / height, rounded with halves going to the even
        // number: 255 * 500 / 1000 = 127.5 becomes 128.
        QTest::newRow("127.5 to the even 128") << 1000 << 500 << 128;
        QTest::newRow("0.255 to 0") << 1000 << 999 << 0;
        // Here 255 * 253 / 510 = 126.5 goes down to 126. Together with the 127.5 row this tells
        // rounding to even from rounding halves up, which would give 127.
        QTest::newRow("126.5 to the even 126") << 510 << 257 << 126;
        QTest::newRow("one row") << 1 << 0 << 255;
    }

    void rowBlue()
    {
        QFETCH(int, height);
        QFETCH(int, y);
        QFETCH(int, blue);
        QCOMPARE(helpgradient::blueOfRow(y, height), blue);
        // Red and green stay at 150 and 200 in every row; only blue changes with the height.
        QCOMPARE(helpgradient::rowColour(y, height), QColor(150, 200, blue));
    }

    // The lines run as wide as the main window, the last column left out; beyond them the
    // window's own silver shows.
    void paintsMainWindowGradient()
    {
        QWidget mainWindow;
        // The form reads its gradient from this size, though the main window is never shown: 1000
        // sets the number of steps and 200 the length of the lines.
        mainWindow.setGeometry(0, 0, 200, 1000);
        TForm2 form(&mainWindow);
        const QImage image = form.grab().toImage();
        const int y = screen::scaled(100);
        QCOMPARE(image.pixelColor(100, y), helpgradient::rowColour(y, 1000));
        QCOMPARE(image.pixelColor(198, y), helpgradient::rowColour(y, 1000));
        // With a width of 200 the lines cover columns 0 to 198, so column 199 is the first to show
        // silver.
        QCOMPARE(image.pixelColor(199, y), QColor(192, 192, 192));
        // Sixty rows further down blue drops by about 15 (255 * 60 / 1000), far more than rounding
        // could hide.
        QVERIFY(image.pixelColor(100, y + 60).blue() < image.pixelColor(100, y).blue());
    }

    void ovalOutlineCentred()
    {
        QWidget mainWindow;
        TForm2 form(&mainWindow);
        QCOMPARE(form.size(), QSize(screen::scaled(610), screen::scaled(581)));
        const QPoint offCentre =
            form.geometry().center() - QGuiApplication::primaryScreen()->availableGeometry().center();
        // Two pixels of slack allow for halves lost when odd sizes are centred in whole pixels.
        QVERIFY(offCentre.manhattanLength() <= 2);
        QCOMPARE(form.windowFlags() & Qt::FramelessWindowHint, Qt::FramelessWindowHint);
        const QRegion mask = form.mask();
        QVERIFY(mask.contains(form.rect().center()));
        // The centre alone would also pass with a plain rectangle; the corners being cut off is
        // what shows the oval.
        QVERIFY(!mask.contains(QPoint(0, 0)));
        QVERIFY(!mask.contains(QPoint(form.width() - 1, form.height() - 1)));

        // A hidden window hears of a resize when it is next shown.
        form.resize(300, 200);
        form.show();
        // The mask is read only after the window is really on screen, when the resize made while
        // it was hidden has been delivered.
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QRect bounds = form.mask().boundingRect();
        QCOMPARE(bounds.width(), 300);
        // QRect counts its last pixel as inside, so a 300 by 200 outline ends at 299, 199.
        QCOMPARE(bounds.bottomRight(), QPoint(299, 199));
    }

    void colours_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("memo green") << "Memo1" << QColor(150, 200, 50);
        QTest::newRow("label light blue") << "Label1" << QColor(150, 200, 250);
    }

    void colours()
    {
        QFETCH(QString, control);
        QFETCH(QColor, colour);
        QWidget mainWindow;
        TForm2 form(&mainWindow);
        // One branch is cast so that both pointers share the type QWidget; any name other than
        // Memo1 selects the label.
        QWidget *widget = control == u"Memo1"_s ? static_cast<QWidget *>(form.Memo1) : form.Label1;
        // Text and frame take some of the pixels, so the background only has to fill more than
        // half.
        QVERIFY(shareOf(widget, colour) > 0.5);
    }

    void memoLines_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("indent");
        QTest::addColumn<QString>("text");
        // Leading spaces are kept as a number apart from the text, since a run of 35 or 57 would
        // be hard to check by eye.
        const struct { int indent; QString text; } lines[] = {
            {35, u"Порядок действия в программе."_s},
            {0, QString()},
            {2, u"Нажав на кнопку \"Загрузка\", Вам необходимо выбрать рабочий "_s},
            {0, u"каталог с  заданиями и щёлкнуть по нему два раза. Синим цветом "_s},
            {0, u"отслеживается контроль выбора. Щёлкните по кнопке \"Вывести"_s},
            {0, u"задание\",  установите  шрифт  с  помощью  кнопок  \"Шрифт\"  и"_s},
            {0, u"\"Начинаем\"."_s},
            {2, u"Выполнение задания начинается при нажатии на кнопку \"Дальше\"."_s},
            {0, u"Для  этой  цели  Вам  необходимо  прослушать  вопрос  и  выбрать"_s},
            {0, u"ответ в таблице.  Вопрос  можно  повторить   нажатием  кнопки"_s},
            {0, u"\"Повтор\". В любой момент Вы можете поменять шрифт и вызвать"_s},
            {0, u"подсказку.  Вызов  подсказки  и  неправильный  ответ  уменьшает"_s},
            {0, u"количество  баллов.  Программа  отслеживает  действия  поль -"_s},
            {0, u"зователя и подсчитывает общую сумму баллов."_s},
            {0, QString()},
            {57, u"Желаю успехов !"_s},
            {0, QString()},
        };
        int line = 0;
        for (const auto &l : lines) {
            // The row's name counts from 1 for the reader, while the value passed on counts from 0
            // as the document's blocks do.
            QTest::newRow(qPrintable(QString::number(line + 1))) << line << l.indent << l.text;
            ++line;
        }
    }

    void memoLines()
    {
        QFETCH(int, line);
        QFETCH(int, indent);
        QFETCH(QString, text);
        QWidget mainWindow;
        TForm2 form(&mainWindow);
        // The count must match the 17 rows above. It also guards the blank ones: a block number
        // past the end yields an empty text, which would pass as a blank line.
        QCOMPARE(form.Memo1->document()->blockCount(), 17);
        QCOMPARE(form.Memo1->document()->findBlockByNumber(line).text(), QString(indent, u' ') + text);
    }

    void okHidesAndShowingAgainKeepsEdits()
    {
        QWidget mainWindow;
        TForm2 form(&mainWindow);
        QVERIFY(!form.isVisible());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        form.Memo1->setFocus();
        // The note has to land at the very start, where it joins the first line and adds no block,
        // so the count stays 17 at the end.
        form.Memo1->moveCursor(QTextCursor::Start);
        QTest::keyClicks(form.Memo1, "my note");
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QVERIFY(!form.isVisible());

        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The typed note is still there, which shows that OK only hid the window and did not reset
        // its text.
        QVERIFY(form.Memo1->toPlainText().startsWith(u"my note"_s));
        QCOMPARE(form.Memo1->document()->blockCount(), 17);
    }
};

QTEST_MAIN(HelpWindowTest)
#include "tst_helpwindow.moc"
