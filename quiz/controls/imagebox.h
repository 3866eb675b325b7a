// A picture in the window: stretched to fill its area, or at its own size (centred when asked).
#pragma once

#include <QPixmap>
#include <QWidget>

class TImage : public QWidget
{
public:
    explicit TImage(QWidget *parent = nullptr);

    void setPicture(const QPixmap &picture);
    const QPixmap &picture() const { return m_picture; }
    // Loads a picture file (the extension chooses the format); throws AppError when it cannot.
    void loadFromFile(const QString &path);

    bool Stretch() const { return m_stretch; }
    void setStretch(bool stretch);
    bool Center() const { return m_center; }
    void setCenter(bool center);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_picture;
    bool m_stretch = false;
    bool m_center = false;
};
