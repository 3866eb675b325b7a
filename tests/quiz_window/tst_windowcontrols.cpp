// The main window's own controls, headless: the time bar, the font choice with Qt's texts in
// Russian, and the help button.
#include "windowfixture.h"

#include "platform/screen.h"
#include "platform/widgets/progressbar.h"
#include "platform/widgets/velgoapplication.h"
#include "quiz/Unit2.h"
#include "quiz/controls/stringgrid.h"

#include <QFontDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>

class TestWindowControls : public QObject
{
    Q_OBJECT

private slots:
    void timeBarRules();
    void timeBarWakesOnlyToRedraw();
    void fontDialogRemembersItsOwnFont();
    void fontDialogSpeaksRussian();
    void helpShowsOneWindow();
};

void TestWindowControls::timeBarRules()
{
    WindowFixture f;
    TForm1 &form = f.open();
    // The timer runs from the start; a tick may land while the window opens, so the count starts
    // from a known zero once it is stopped.
    form.Timer1->stop();
    form.ProgressBar1->setPosition(0);
    // Hidden and never shown: a plain counter past the maximum.
    for (int i = 0; i < 2500; ++i)
        form.Timer1Timer();
    QCOMPARE(form.ProgressBar1->Position(), 2500);
    QCOMPARE(form.ProgressBar1->Max(), 2000);
    // First shown: held in range, so it shows full.
    form.ProgressBar1->show();
    QCOMPARE(form.ProgressBar1->Position(), 2000);
    QCOMPARE(form.ProgressBar1->value(), 2000);
    form.Timer1Timer();
    QCOMPARE(form.ProgressBar1->Position(), 2000);
    // Reset, then the speed bar lowered below the position: full at the next tick.
    form.ProgressBar1->setPosition(0);
    for (int i = 0; i < 150; ++i)
        form.Timer1Timer();
    QCOMPARE(form.ProgressBar1->Position(), 150);
    form.SB1->setValue(100);
    form.Timer1Timer();
    QCOMPARE(form.ProgressBar1->Max(), 100);
    QCOMPARE(form.ProgressBar1->Position(), 100);
    QCOMPARE(form.ProgressBar1->value(), form.ProgressBar1->maximum());
    // The real timer ticks on its own.
    form.ProgressBar1->setPosition(0);
    form.SB1->setValue(2000);
    form.Timer1->start();
    QTRY_VERIFY(form.ProgressBar1->Position() > 5);
}

// While nothing shows the bar, nothing wakes the window for it, yet it has counted the ticks
// when it is first shown; a visible bar wakes the window to redraw until it is full.
void TestWindowControls::timeBarWakesOnlyToRedraw()
{
    WindowFixture f;
    TForm1 &form = f.open();
    form.SB1->setValue(100);
    QTest::qWait(300);
    QVERIFY(!form.Timer1->wakeScheduled());
    form.ProgressBar1->setPosition(0);
    QTest::qWait(150);
    form.ProgressBar1->show();
    QVERIFY(form.Timer1->wakeScheduled());
    QVERIFY(form.ProgressBar1->Position() >= 10);
    QTRY_COMPARE(form.ProgressBar1->value(), 100);
    QTRY_VERIFY(!form.Timer1->wakeScheduled());
    QCOMPARE(form.ProgressBar1->Position(), 100);
}

void TestWindowControls::fontDialogRemembersItsOwnFont()
{
    WindowFixture f;
    TForm1 &form = f.open();
    const QFont gridFont = form.SG1->font();
    QFont started;

    ModalAnswerer cancel([&](QWidget *w) {
        auto *dialog = qobject_cast<QFontDialog *>(w);
        started = dialog->currentFont();
        dialog->setCurrentFont(QFont("DejaVu Serif", 30));
        dialog->reject();
    });
    form.Button2Click();
    QCOMPARE(form.SG1->font(), gridFont);
    QCOMPARE(started.family(), QStringLiteral("DejaVu Sans"));
    QVERIFY(!started.italic());
    QCOMPARE(started.weight(), QFont::Normal);

    // OK without a change: the grid gets the dialog's own font, 13 design pixels, upright, regular.
    for (int round = 0; round < 2; ++round) {
        ModalAnswerer ok([&](QWidget *w) { qobject_cast<QFontDialog *>(w)->accept(); });
        form.Button2Click();
        const QFont font = form.SG1->font();
        QCOMPARE(font.family(), QStringLiteral("DejaVu Sans"));
        QCOMPARE(font.pixelSize(), screen::scaled(13));
        QVERIFY(!font.italic());
        QCOMPARE(font.weight(), QFont::Normal);
        QCOMPARE(QFontInfo(font).pixelSize(), screen::scaled(13));
        QVERIFY(!QFontInfo(font).italic());
    }

    ModalAnswerer choose([&](QWidget *w) {
        auto *dialog = qobject_cast<QFontDialog *>(w);
        QFont big("DejaVu Serif");
        big.setPointSize(20);
        dialog->setCurrentFont(big);
        dialog->accept();
    });
    form.Button2Click();
    QCOMPARE(form.SG1->font().family(), QStringLiteral("DejaVu Serif"));

    form.SG1->setFont(gridFont); // the grid changing does not move the dialog's own font
    ModalAnswerer again([&](QWidget *w) {
        auto *dialog = qobject_cast<QFontDialog *>(w);
        started = dialog->currentFont();
        dialog->reject();
    });
    form.Button2Click();
    QCOMPARE(started.family(), QStringLiteral("DejaVu Serif"));
}

// Qt's own texts in the font dialog are Russian; the error box's button, which the program's
// users know as it is, stays "OK" before and after the dialog.
void TestWindowControls::fontDialogSpeaksRussian()
{
    WindowFixture f;
    TForm1 &form = f.open();
    const auto okButtonOfErrorBox = [&] {
        QString button;
        ModalAnswerer answer([&](QWidget *w) {
            auto *box = qobject_cast<QMessageBox *>(w);
            button = box->buttons().value(0)->text();
            box->accept();
        });
        QTest::mouseClick(form.Button5, Qt::LeftButton); // nothing selected: an error box
        return button;
    };
    f.load();
    QCOMPARE(okButtonOfErrorBox(), QStringLiteral("OK"));

    QString title;
    QStringList buttons;
    ModalAnswerer cancel([&](QWidget *w) {
        title = w->windowTitle();
        for (const QPushButton *b : w->findChildren<QPushButton *>())
            buttons << b->text();
        static_cast<QDialog *>(w)->reject();
    });
    form.Button2Click();
    QVERIFY2(title != QStringLiteral("Select Font") && title.contains(QRegularExpression(QStringLiteral("[А-я]"))),
             qPrintable(title));
    QVERIFY2(!buttons.contains(QStringLiteral("Cancel")), qPrintable(buttons.join(u',')));

    QCOMPARE(okButtonOfErrorBox(), QStringLiteral("OK"));
}

void TestWindowControls::helpShowsOneWindow()
{
    WindowFixture f;
    TForm1 &form = f.open();
    QTest::mouseClick(form.Button8, Qt::LeftButton);
    QVERIFY(form.Form2->isVisible());
    form.Form2->hide();
    QTest::mouseClick(form.Button8, Qt::LeftButton);
    QVERIFY(form.Form2->isVisible());
    const QWidgetList windows = QApplication::topLevelWidgets();
    QCOMPARE(std::count_if(windows.begin(), windows.end(), [](QWidget *w) { return qobject_cast<TForm2 *>(w); }), 1);
}

int main(int argc, char *argv[])
{
    VelgoApplication app(argc, argv);
    VelgoApplication::setTitle(QStringLiteral("Velgo"));
    TestWindowControls test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_windowcontrols.moc"
