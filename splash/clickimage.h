// A picture that answers a click, the way the intro's "OK" picture does.
#pragma once

#include <QLabel>

class ClickImage : public QLabel
{
    Q_OBJECT

public:
    explicit ClickImage(QWidget *parent = nullptr);

signals:
    void clicked();

protected:
    // A click is a left press released over the picture.
    void mouseReleaseEvent(QMouseEvent *event) override;
};
