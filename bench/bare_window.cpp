// The floor the programs are measured against: a bare Qt Widgets window with a few buttons and a
// 5 x 7 table, shown maximized like the quiz, doing nothing else.
#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare"));
    auto *column = new QVBoxLayout;
    for (const char *caption : {"Load", "Show", "Begin", "Next", "Help"})
        column->addWidget(new QPushButton(QString::fromLatin1(caption)));
    column->addStretch();
    auto *table = new QTableWidget(7, 5);
    for (int row = 0; row < 7; ++row)
        for (int c = 0; c < 5; ++c)
            table->setItem(row, c, new QTableWidgetItem(QStringLiteral("%1").arg(row * 5 + c + 1)));
    auto *layout = new QHBoxLayout(&window);
    layout->addLayout(column);
    layout->addWidget(table, 1);
    window.showMaximized();
    return app.exec();
}
