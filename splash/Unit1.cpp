#include "splash/Unit1.h"

#include "splash/animationplayer.h"
#include "splash/clickimage.h"

#include "lessonbase/lesson.h"

#include "platform/files.h"
#include "platform/pause.h"
#include "platform/picturefile.h"
#include "platform/screen.h"
#include "platform/widgets/handlers.h"
#include "platform/widgets/look.h"
#include "platform/widgets/progressbar.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QEvent>
#include <QProcess>
#include <QScreen>
#include <QVBoxLayout>

#include <utility>

namespace {

const QColor clNavy(0, 0, 128);
const QColor clBlue(0, 0, 255);
const QColor clInactiveCaption(191, 205, 219);
const QColor darkGrey(60, 60, 60);

// A picture that fills its place whatever the picture's own size.
QLabel *stretchedImage(const QString &resource, QWidget *parent)
{
    auto *image = new QLabel(parent);
    if (!resource.isEmpty())
        image->setPixmap(picturefile::readPixmap(resource));
    image->setScaledContents(true);
    image->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    return image;
}

} // namespace

TForm1::TForm1(Seams seams, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
    , m_seams(seams)
{
    setWindowTitle(QStringLiteral("Привет !"));
    paintBackground(this, clNavy);
    resize(screen::scaled(799), screen::scaled(544));
    // Filling the screen does not wait for a window manager to maximize the window: a bare X
    // server or a kiosk session has none.
    if (const QScreen *s = screen())
        setGeometry(s->geometry());
    setWindowState(Qt::WindowMaximized);

    Panel2 = new QFrame(this);
    paintBackground(Panel2, clNavy);
    Panel2->setFixedHeight(screen::scaled(65));
    Image2 = stretchedImage(QStringLiteral(":/splash/banner.jpg"), Panel2);
    auto *top = new QVBoxLayout(Panel2);
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(Image2);

    A1 = new AnimationPlayer(this);
    A1->setColor(clBlue);

    // The title picture stands in for the clip only when the clip cannot play, so it is decoded
    // when it is shown rather than before the first paint.
    Image3 = stretchedImage(QString(), this);
    Image3->hide();

    Panel1 = new QFrame(this);
    Panel1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Panel1->setLineWidth(1);
    Panel1->setFixedHeight(screen::scaled(65));
    paintBackground(Panel1, clInactiveCaption);

    Image1 = new ClickImage(Panel1);
    Image1->setGeometry(screen::scaledRect(16, 8, 97, 49));
    Image1->setPixmap(picturefile::readPixmap(QStringLiteral(":/splash/ok.jpg")));
    Image1->setScaledContents(true);
    Image1->setToolTip(QStringLiteral("Начнём ?"));
    Image1->setCursor(Qt::PointingHandCursor);
    connectHandler(Image1, &ClickImage::clicked, this, &TForm1::Image1Click);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(Panel2);
    column->addWidget(A1, 1);
    column->addWidget(Image3, 1);
    column->addWidget(Panel1);

    // Only a tick counter: placed as designed but never shown.
    PB1 = new TProgressBar(this);
    PB1->setGeometry(screen::scaledRect(456, 192, 150, 20));
    PB1->setMax(100);
    PB1->hide();

    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    Timer1->start();
}

QString TForm1::quizExecutable()
{
#ifdef Q_OS_WIN
    return QStringLiteral("velgo.exe");
#else
    return QStringLiteral("velgo");
#endif
}

QString TForm1::findQuiz(const QString &ownFolder)
{
    const QString beside = files::findFile(files::joinPath(ownFolder, quizExecutable()));
    if (!beside.isEmpty())
        return QFileInfo(beside).absoluteFilePath();
    const QString here = files::findFile(quizExecutable());
    return here.isEmpty() ? QString() : QFileInfo(here).absoluteFilePath();
}

bool TForm1::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return QWidget::event(event);
}

// The intro starts once it is active. A window manager that does not hand it the focus (or no
// window manager at all) must not leave it waiting: it asks for the focus itself and, if that is
// not granted either, starts all the same.
void TForm1::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (std::exchange(m_shown, true))
        return;
    constexpr int grace = 300;
    QTimer::singleShot(grace, this, [this] {
        if (m_activated)
            return;
        activateWindow();
        QTimer::singleShot(grace, this, [this] {
            if (!m_activated)
                FormActivate();
        });
    });
}

void TForm1::FormActivate()
{
    // Coming back from another program restarts nothing.
    if (m_activated)
        return;
    m_activated = true;

    try {
        A1->open(QStringLiteral("gimn.avi"));
        A1->play();
    } catch (const std::exception &) {
        A1->hide();
        if (Image3->pixmap().isNull())
            Image3->setPixmap(picturefile::readPixmap(QStringLiteral(":/splash/title.jpg")));
        Image3->show();
    }
    golos(QStringLiteral("Robot.wav"));
    // Already running since the window was made: enabling it again must not restart its count.
    if (!Timer1->isActive())
        Timer1->start();
    paintBackground(Panel1, darkGrey);
}

void TForm1::Timer1Timer()
{
    PB1->setPosition(PB1->Position() + 1);
    if (PB1->Position() >= PB1->Max()) {
        Timer1->stop();
        PB1->setPosition(0);
        PB1->hide();
        A1->stop();
    }
}

void TForm1::Image1Click()
{
    golos(lesson::attentionSound);
    pauseIgnoringInput(m_seams.sleeper, 2000);
    // An installed intro is started in the lesson base folder, with the quiz beside it.
    const QString quiz = findQuiz(QCoreApplication::applicationDirPath());
    if (!quiz.isEmpty())
        QProcess::startDetached(quiz, {}, QDir::currentPath());
    close();
}
