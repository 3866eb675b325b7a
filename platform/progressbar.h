// A progress bar that keeps its position the way the programs expect: a plain counter until the
// bar is first shown, then held inside 0..maximum (full when the maximum drops below it).
#pragma once

#include <QProgressBar>

// The position rules alone, so they can be checked without a window.
class BarPosition
{
public:
    int position() const { return m_position; }
    int maximum() const { return m_maximum; }
    bool hasWindow() const { return m_hasWindow; }

    void setPosition(int position);
    void setMaximum(int maximum);
    // The bar got its window: from now on the position stays in range.
    void attachWindow();

private:
    void clamp();

    int m_position = 0;
    int m_minimum = 0;
    int m_maximum = 100;
    bool m_hasWindow = false;
};

class TProgressBar : public QProgressBar
{
public:
    explicit TProgressBar(QWidget *parent = nullptr);

    int Position() const { return m_bar.position(); }
    int Max() const { return m_bar.maximum(); }
    void setPosition(int position);
    void setMax(int maximum);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void sync();

    BarPosition m_bar;
};
