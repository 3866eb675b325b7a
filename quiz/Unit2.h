// The help window: a borderless oval with a painted gradient behind a green box of
// instructions. Created hidden once at start, shown by the main window's help button.
#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class TForm2 : public QWidget
{
    Q_OBJECT

public:
    // `mainWindow` gives the gradient its height and width; `parent` only owns this window,
    // which stays a top-level window of its own either way.
    explicit TForm2(QWidget *mainWindow, QWidget *parent = nullptr);

    QLabel *Label1;
    QPlainTextEdit *Memo1;
    QPushButton *Button1;

    // The instructions as they stand in Memo1 when the window is created.
    static QStringList helpLines();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void FormCreate();
    void FormPaint();
    void Button1Click();
    void applyOvalOutline();

    QPointer<QWidget> mainWindow;
};
