// The other end of a drag in the end-to-end tests: a small window that, pressed with the mouse,
// drags the file named on its command line (as a file manager does: its address, and for a
// picture the picture itself, as a browser adds it) through the X server's drag-and-drop, so
// the program under test receives a real drop. Prints what became of the drag and ends.
// Usage: e2e_drag_source FILE
#include <QApplication>
#include <QDrag>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

#include <cstdio>

namespace {
class Source : public QLabel
{
public:
    explicit Source(QString file) : QLabel(QStringLiteral("перетащите меня")), m_file(std::move(file))
    {
        setWindowTitle(QStringLiteral("drag source"));
        setAlignment(Qt::AlignCenter);
        resize(160, 100);
    }

protected:
    void mousePressEvent(QMouseEvent *) override
    {
        auto *data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(m_file)});
        auto *drag = new QDrag(this);
        drag->setMimeData(data);
        const Qt::DropAction done = drag->exec(Qt::CopyAction);
        std::printf("drop %s\n", done == Qt::CopyAction ? "copied" : "refused");
        std::fflush(stdout);
        QApplication::quit();
    }

private:
    QString m_file;
};
} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: e2e_drag_source FILE\n");
        return 2;
    }
    Source source(QString::fromLocal8Bit(argv[1]));
    source.move(0, 0);
    source.show();
    return app.exec();
}
