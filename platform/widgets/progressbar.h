// A progress bar that keeps its position the way the programs expect: a plain counter until the
// bar is first shown, then held inside 0..maximum (full when the maximum drops below it).
#pragma once

#include <QProgressBar>

#include <functional>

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

    int Position() const;
    int Max() const;
    void setPosition(int position);
    void setMax(int maximum);

    // Called before the position is read, written or shown, so that ticks counted elsewhere and
    // not yet applied are applied first (the bar then holds what a tick per interval would
    // have made it).
    std::function<void()> onCatchUp;

    // How many more steps until the painted bar changes (Qt redraws a bar once its value has
    // moved by more than a chunk's width since the last painting, and when it becomes full);
    // 0 when it is full.
    int stepsUntilRedraw() const;

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void sync();
    void catchUp() const;

    BarPosition m_bar;
    int m_painted = 0;
};
