// The animation control of the intro: opens a silent AVI clip, plays it in an endless loop at
// the clip's own pace, and stops by going back to the first frame.
#pragma once

#include "splash/avi/framedecoder.h"

#include <QTimer>
#include <QWidget>

#include <optional>

class AnimationPlayer : public QWidget
{
    Q_OBJECT

public:
    explicit AnimationPlayer(QWidget *parent = nullptr);

    // Opens the clip and shows its first frame; throws AppError("Cannot open AVI").
    void open(const QString &fileName);
    // Plays all frames over and over from the first; throws when no clip is open.
    void play();
    // Back to the first frame, which stays.
    void stop();

    void setColor(const QColor &color);
    bool isOpen() const { return m_decoder.has_value(); }
    bool isPlaying() const { return m_timer.isActive(); }
    int frame() const { return m_frame; }
    int frameCount() const { return m_decoder ? m_decoder->clip().frameCount() : 0; }
    int interval() const { return m_timer.interval(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void showFrame(int index);
    // Where the frame stands: centred in the control.
    QRect pictureRect() const;

    std::optional<FrameDecoder> m_decoder;
    const QImage *m_picture = nullptr; // the frame shown, in m_decoder
    QTimer m_timer;
    int m_frame = 0;
};
