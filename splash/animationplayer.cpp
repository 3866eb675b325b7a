#include "splash/animationplayer.h"

#include "platform/ioerror.h"

#include <QPaintEvent>
#include <QPainter>

#include <cmath>

namespace {
// The system timer never ticks faster than this.
constexpr int shortestTick = 10;
} // namespace

AnimationPlayer::AnimationPlayer(QWidget *parent)
    : QWidget(parent)
{
    // The background is painted here, around the clip only: filled under the clip as well, each
    // frame would be drawn twice.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] { showFrame((m_frame + 1) % frameCount()); });
}

void AnimationPlayer::open(const QString &fileName)
{
    stop();
    m_decoder.reset();
    m_picture = nullptr;
    update();
    m_decoder.emplace(AviClip::open(fileName));
    const qint64 ms = std::llround(m_decoder->clip().microsecondsPerFrame() / 1000.0);
    m_timer.setInterval(int(std::clamp<qint64>(ms, shortestTick, 60000)));
    showFrame(0);
}

void AnimationPlayer::play()
{
    if (!isOpen())
        throw AppError(QStringLiteral("Cannot open AVI"));
    showFrame(0);
    m_timer.start();
}

void AnimationPlayer::stop()
{
    m_timer.stop();
    if (isOpen())
        showFrame(0);
}

void AnimationPlayer::setColor(const QColor &color)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, color);
    setPalette(p);
}

void AnimationPlayer::showFrame(int index)
{
    m_frame = index;
    // The decoder's own canvas, drawn over in place: a copy kept here would make every next
    // frame a fresh block.
    m_picture = &m_decoder->seek(index);
    // Only the clip's own rectangle changes from frame to frame: the background around it and
    // the rest of the window are left as painted.
    update(pictureRect());
}

QRect AnimationPlayer::pictureRect() const
{
    if (!m_picture)
        return rect();
    return QRect(QPoint((width() - m_picture->width()) / 2, (height() - m_picture->height()) / 2), m_picture->size());
}

void AnimationPlayer::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const bool picture = m_picture && !m_picture->isNull();
    const QRegion around = picture ? event->region() - pictureRect() : event->region();
    for (const QRect &r : around)
        painter.fillRect(r, palette().color(QPalette::Window));
    if (picture)
        painter.drawImage(pictureRect().topLeft(), *m_picture);
}
