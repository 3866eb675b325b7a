// Turns a clip's frames into pictures. Uncompressed frames replace the picture; run-length frames
// draw over the frame before, so frames are decoded in order from the first.
#pragma once

#include "splash/avi/aviclip.h"

#include <QImage>

// Draws one frame's bytes onto `canvas` (Format_RGB32, the clip's size). Damaged data draws
// what it can and stops; pixels outside the picture are dropped.
void drawFrame(const FrameFormat &format, QByteArrayView data, QImage &canvas);

class FrameDecoder
{
public:
    explicit FrameDecoder(const AviClip &clip);

    // The picture of frame `index` (0 .. frameCount-1); going back starts again from frame 0.
    const QImage &seek(int index);
    int current() const { return m_current; }
    const AviClip &clip() const { return m_clip; }

private:
    void restart();

    AviClip m_clip;
    QImage m_canvas;
    int m_current = -1;
};
