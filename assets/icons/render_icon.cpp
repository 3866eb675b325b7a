// Draws the SVG icon at one pixel size into a PNG: render_icon IN.svg SIZE OUT.png.
// Reads the SVG through Qt's image plugin, so it needs no SVG library of its own.
#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>
#include <cstdio>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: render_icon IN.svg SIZE OUT.png\n");
        return 2;
    }
    const int size = QByteArray(argv[2]).toInt();
    QImageReader reader(QString::fromLocal8Bit(argv[1]));
    reader.setScaledSize(QSize(size, size));
    const QImage image = reader.read().convertToFormat(QImage::Format_ARGB32);
    if (image.isNull()) {
        std::fprintf(stderr, "render_icon: %s\n", qPrintable(reader.errorString()));
        return 1;
    }
    QImageWriter writer(QString::fromLocal8Bit(argv[3]), "png");
    return writer.write(image) ? 0 : 1;
}
