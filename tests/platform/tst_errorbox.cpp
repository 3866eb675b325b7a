// The error box: what it says, how it looks, and that a failing handler leaves the program going.
#include "platform/ioerror.h"
#include "platform/widgets/errorbox.h"
#include "platform/widgets/velgoapplication.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

// Compares errorBoxText with a table of messages, then clicks a real button whose handler throws,
// so the exception has to come out of event delivery as a modal message box. That is why main
// builds a VelgoApplication itself, and the title it sets is the caption the click test expects.
class TestErrorBox : public QObject
{
    Q_OBJECT

private slots:
    void text_data();
    void text();
    void handlerFailureShowsBoxAndProgramGoesOn();
};

void TestErrorBox::text_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter gets a full stop") << "File not found" << "File not found.";
    QTest::newRow("digit gets a full stop") << "I/O error 32" << "I/O error 32.";
    QTest::newRow("bracket does not") << "List index out of bounds (-1)" << "List index out of bounds (-1)";
    QTest::newRow("full stop stays single") << "Done." << "Done.";
    // A test of the last character that knew only ASCII letters would leave this one without its
    // full stop.
    QTest::newRow("Cyrillic letter") << "Ошибка" << "Ошибка.";
    // With no last character to judge by, nothing is added, not even a lone full stop.
    QTest::newRow("empty") << "" << "";
}

void TestErrorBox::text()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(errorBoxText(message), shown);
}

void TestErrorBox::handlerFailureShowsBoxAndProgramGoesOn()
{
    QPushButton button("go");
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] {
        ++clicks;
        throw InOutError(InOutError::AccessDenied);
    });
    button.show();

    QString caption, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
    QTimer poll;
    // The click below returns only once the modal box is closed, so the box has to be read and
    // accepted from inside its own event loop. This timer does both; without it the test would
    // hang at the first click.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            caption = box->windowTitle();
            text = box->text();
            icon = box->icon();
            buttons = box->buttons().size();
            box->accept();
        }
    });
    poll.start(20);

    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(clicks, 1);
    QCOMPARE(caption, QStringLiteral("Velgo"));
    QCOMPARE(text, QStringLiteral("File access denied."));
    QCOMPARE(icon, QMessageBox::Critical);
    QCOMPARE(buttons, 1);

    // The program goes on: the next click is handled as well.
    text.clear();
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(clicks, 2);
    // The text was emptied before this click, so finding it again proves that a second box came
    // up.
    QCOMPARE(text, QStringLiteral("File access denied."));
}

int main(int argc, char *argv[])
{
    VelgoApplication app(argc, argv);
    VelgoApplication::setTitle(QStringLiteral("Velgo"));
    TestErrorBox test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_errorbox.moc"
