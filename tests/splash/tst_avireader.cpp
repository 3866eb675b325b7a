// The AVI reader and frame decoder on clips written here: pixels of every frame kind, timing,
// and the clips it must refuse without crashing.
#include "aviwriter.h"

#include "platform/ioerror.h"
#include "splash/avi/aviclip.h"
#include "splash/avi/framedecoder.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using aviwriter::Clip;
using aviwriter::Pixels;

namespace {

// The order matters: pixel values 0 to 3 in the clips index this list, and picture() maps its
// letters K, R, G and B to the same positions.
const QList<QRgb> fourColours = {qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};

// Turns palette indices, top row first and without padding, into the picture the decoder should
// return. It needs at least width * height pixels, each below the palette's size.
QImage pictureOf(const Pixels &pixels, int width, int height, const QList<QRgb> &palette)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, palette.at(uchar(pixels.at(y * width + x))));
    return image;
}

// Top row first, one letter per pixel: K black, R red, G green, B blue.
QImage picture(const QStringList &rows)
{
    // The first row sets the width, so the other rows must be at least as long, and letters
    // outside KRGB have no colour to look up.
    QImage image(int(rows.first().size()), int(rows.size()), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, fourColours.at(int(QStringLiteral("KRGB").indexOf(rows.at(y).at(x)))));
    return image;
}

Pixels randomPixels(QRandomGenerator &random, int count, int colours)
{
    Pixels pixels;
    for (int i = 0; i < count; ++i)
        pixels.append(char(random.bounded(colours)));
    return pixels;
}

QImage randomColours(QRandomGenerator &random, int width, int height, const QList<int> &levels)
{
    QImage image(width, height, QImage::Format_RGB32);
    // The three calls inside qRgb() may run in any order. That does not matter, because the
    // finished image is both encoded into the clip and used as the expected result.
    auto level = [&] { return levels.at(random.bounded(int(levels.size()))); };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(level(), level(), level()));
    return image;
}

// Wraps frames that are already run-length encoded; nothing is encoded here. Callers change single
// fields afterwards to get RLE4, audio or top-down variants.
Clip rle8Clip(int width, int height, const QList<QByteArray> &frames)
{
    Clip clip;
    clip.width = width;
    clip.height = height;
    clip.compression = 1;
    clip.palette = fourColours;
    clip.frames = frames;
    return clip;
}

// Builds the valid two-frame clip that the refusal and cutting tests damage. Its rows are 3 pixels
// wide and padded to 4 bytes, so each frame takes 8 bytes.
QByteArray smallClip()
{
    Clip clip;
    clip.width = 3;
    clip.height = 2;
    clip.palette = fourColours;
    // The explicit length keeps the zero pixel from ending the first string early.
    clip.frames = {Pixels("\1\2\3\0\1\2", 6), Pixels("\3\3\3\1\1\1", 6)};
    for (QByteArray &frame : clip.frames)
        frame = aviwriter::indexedRows(frame, 3, 2);
    return aviwriter::write(clip);
}

// Overwrites the 32-bit field `offset` bytes after the first `marker` in `bytes`.
QByteArray patched(QByteArray bytes, const char *marker, int offset, quint32 value)
{
    // The offset counts from the marker's first letter, so 4 is a chunk's size field and 8 the
    // first byte of its data. The marker must occur in the bytes, since indexOf() gives -1
    // otherwise.
    const qsizetype at = bytes.indexOf(marker) + offset;
    // Writes the lowest byte first, so 257 becomes 01 01 00 00.
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char(value >> (8 * i));
    return bytes;
}

} // namespace

// Covers the reader and the decoder from both sides: clips made by aviwriter must come back pixel
// for pixel, and damaged ones must end in an AppError. Only the last test uses a clip that was not
// written here.
class TestAviReader : public QObject
{
    Q_OBJECT

private slots:
    void decodesFrames_data();
    void decodesFrames();
    void rle8WriterRoundTrip();
    void readsTiming_data();
    void readsTiming();
    void refuses_data();
    void refuses();
    void cutAnywhereIsRefusedOrWhole();
    void opensByNameWhateverTheCase();
    void shippedClipPlays();
};

void TestAviReader::decodesFrames_data()
{
    QTest::addColumn<QByteArray>("avi");
    QTest::addColumn<QList<QImage>>("expected");

    // The fixed seed gives the same pictures on every run, so a failure can be repeated.
    QRandomGenerator random(7);
    // Odd widths make the rows need padding.
    {
        // 15 pixels fill a 5 × 3 picture, whose rows take 8 bytes in the file. Both row orders are
        // built from the same pixels and must decode to the same pictures.
        const Pixels a = randomPixels(random, 15, 4), b = randomPixels(random, 15, 4);
        for (bool topDown : {false, true}) {
            Clip clip;
            clip.width = 5;
            clip.height = 3;
            clip.topDown = topDown;
            clip.palette = fourColours;
            clip.frames = {aviwriter::indexedRows(a, 5, 3, topDown), aviwriter::indexedRows(b, 5, 3, topDown)};
            QTest::newRow(topDown ? "8-bit top-down" : "8-bit bottom-up")
                << aviwriter::write(clip)
                << QList<QImage>{pictureOf(a, 5, 3, fourColours), pictureOf(b, 5, 3, fourColours)};
        }
    }
    // 16-bit holds five bits a channel: 0, 132 and 255 survive the trip exactly.
    const QList<std::pair<int, QList<int>>> depths = {
        {16, {0, 132, 255}}, {24, {0, 17, 128, 200, 255}}, {32, {0, 17, 128, 200, 255}}};
    // The 16-bit writer keeps the top five bits of a channel: 132 is stored as 16 and 255 as 31,
    // and the decoder has to widen them back to 132 and 255.
    for (const auto &[bits, levels] : depths) {
        Clip clip;
        clip.width = 5;
        clip.height = 3;
        clip.bitCount = bits;
        QList<QImage> expected;
        for (int n = 0; n < 2; ++n) {
            expected.append(randomColours(random, 5, 3, levels));
            clip.frames.append(aviwriter::rgbRows(expected.last(), bits));
        }
        QTest::newRow(qPrintable(QStringLiteral("%1-bit").arg(bits))) << aviwriter::write(clip) << expected;
    }

    // Hand-written RLE8, bottom row first.
    const QByteArray key("\x06\x01\x00\x00"                     // row 0: six red, end of line
                         "\x00\x03\x02\x03\x02\x00\x03\x01\x00\x00" // row 1: literal G B G (padded), three red
                         "\x02\x03\x04\x02\x00\x01",                // row 2: two blue, four green, end
                         20);
    // Only three pixels are drawn. Row 1 keeps its first two and last two pixels from the key
    // frame, so GBGRRR becomes GBBBRR.
    const QByteArray delta("\x00\x02\x02\x01"  // skip to column 2 of row 1
                           "\x02\x03\x00\x00"  // two blue, end of line
                           "\x01\x01\x00\x01", // one red on row 2, end
                           12);
    // Ten blue pixels on a row of six: the row turns blue, and the other four must not spill into
    // row 1.
    const QByteArray overflow("\x0A\x03\x00\x01", 4); // a run longer than the row
    // The literal run promises three pixels, but only one byte follows. That one green pixel is
    // still expected at the start of row 0.
    const QByteArray cut("\x00\x03\x02", 3);          // a literal run the frame does not hold
    // The four frames build on each other, so each expected picture is the one before it plus what
    // its frame draws.
    QTest::newRow("RLE8 key, delta, clipped and cut frames")
        << aviwriter::write(rle8Clip(6, 3, {key, delta, overflow, cut}))
        << QList<QImage>{picture({"BBGGGG", "GBGRRR", "RRRRRR"}), picture({"RBGGGG", "GBBBRR", "RRRRRR"}),
                         picture({"RBGGGG", "GBBBRR", "BBBBBB"}), picture({"RBGGGG", "GBBBRR", "GBBBBB"})};

    // An empty chunk is a dropped frame: the picture stays.
    QTest::newRow("RLE8 dropped frame")
        << aviwriter::write(rle8Clip(2, 1, {QByteArray("\x02\x02\x00\x01", 4), QByteArray()}))
        << QList<QImage>{picture({"GG"}), picture({"GG"})};

    // RLE4 packs two pixels into a byte. The run of 5 with 0x12 alternates colours 1 and 2, giving
    // RGRGR on the bottom row; the literal 0x31 0x20 gives B, R, G and a filler half. The last two
    // pixels of the top row are not drawn and are expected black.
    Clip four = rle8Clip(5, 2, {QByteArray("\x05\x12\x00\x00\x00\x03\x31\x20\x00\x01", 10)});
    four.compression = 2;
    four.bitCount = 4;
    QTest::newRow("RLE4") << aviwriter::write(four) << QList<QImage>{picture({"BRGKK", "RGRGR"})};
}

void TestAviReader::decodesFrames()
{
    QFETCH(QByteArray, avi);
    QFETCH(QList<QImage>, expected);

    const AviClip clip = AviClip::fromBytes(avi);
    QCOMPARE(clip.frameCount(), expected.size());
    // One decoder steps through the whole clip in order, so a frame that changes only some pixels
    // is checked on top of the picture before it.
    FrameDecoder decoder(clip);
    for (int n = 0; n < expected.size(); ++n)
        QCOMPARE(decoder.seek(n), expected.at(n));
    // Going back to the first frame shows it as it was, whatever was drawn after it.
    QCOMPARE(decoder.seek(0), expected.first());
}

// Frames that change a little each time, as the intro clip does, come back exactly.
void TestAviReader::rle8WriterRoundTrip()
{
    QRandomGenerator random(11);
    // A width above 255 matters because run lengths, literal lengths and moves are single bytes:
    // whatever is longer has to be split within a row.
    const int width = 300, height = 7;
    QList<Pixels> pictures{randomPixels(random, width * height, 4)};
    for (int n = 0; n < 5; ++n) {
        Pixels next = pictures.last();
        // At most 40 of the 2100 pixels change, so most of the picture is skipped by moves. A
        // pixel may be picked twice or get the colour it already had.
        for (int k = 0; k < 40; ++k)
            next[random.bounded(width * height)] = char(random.bounded(4));
        // This is the fourth picture: its top three rows, 900 pixels, all take colour 2, and the
        // later pictures inherit them.
        if (n == 2) // long runs of one colour
            std::fill(next.begin(), next.begin() + width * 3, '\2');
        pictures.append(next);
    }
    QList<QByteArray> frames;
    // The first frame has no predecessor and is encoded whole; the others hold only what changed
    // since the picture before.
    for (qsizetype n = 0; n < pictures.size(); ++n)
        frames.append(aviwriter::rle8(pictures.at(n), width, height, n ? &pictures.at(n - 1) : nullptr));

    FrameDecoder decoder(AviClip::fromBytes(aviwriter::write(rle8Clip(width, height, frames))));
    for (qsizetype n = 0; n < pictures.size(); ++n)
        QCOMPARE(decoder.seek(int(n)), pictureOf(pictures.at(n), width, height, fourColours));
}

void TestAviReader::readsTiming_data()
{
    QTest::addColumn<quint32>("microSecPerFrame");
    QTest::addColumn<quint32>("rate");
    QTest::addColumn<quint32>("scale");
    QTest::addColumn<qint64>("expected");

    // The stream rate alone would give 40000, so 80000 shows that the main header wins when it has
    // a value.
    QTest::newRow("main header") << 80000u << 25u << 1u << qint64(80000);
    QTest::newRow("stream rate when the header has none") << 0u << 25u << 1u << qint64(40000);
    // 1000000 * 1001 / 30000 is 33366.67, and the fraction is dropped.
    QTest::newRow("stream rate and scale") << 0u << 30000u << 1001u << qint64(33366);
}

void TestAviReader::readsTiming()
{
    QFETCH(quint32, microSecPerFrame);
    QFETCH(quint32, rate);
    QFETCH(quint32, scale);
    QFETCH(qint64, expected);

    // Seven equal frames, each a run of two red pixels and the end mark; only their number and
    // timing matter here.
    Clip clip = rle8Clip(2, 1, QList<QByteArray>(7, QByteArray("\x02\x01\x00\x01", 4)));
    clip.microSecPerFrame = microSecPerFrame;
    clip.rate = rate;
    clip.scale = scale;
    const AviClip read = AviClip::fromBytes(aviwriter::write(clip));
    QCOMPARE(read.microsecondsPerFrame(), expected);
    QCOMPARE(read.frameCount(), 7);
    QCOMPARE(read.size(), QSize(2, 1));
}

void TestAviReader::refuses_data()
{
    QTest::addColumn<QByteArray>("avi");

    // The patched rows below start from this clip and break one property each. Offsets written as
    // 8 + n point n bytes into the bitmap header, as bitmapHeader() in aviwriter.cpp lays it out.
    const QByteArray good = smallClip();
    Clip withAudio = rle8Clip(2, 1, {QByteArray("\x02\x01\x00\x01", 4)});
    withAudio.withAudio = true;
    Clip topDownRle = rle8Clip(2, 1, {QByteArray("\x02\x01\x00\x01", 4)});
    topDownRle.topDown = true;
    Clip noFrames = rle8Clip(2, 1, {});

    QTest::newRow("empty") << QByteArray();
    QTest::newRow("not RIFF") << QByteArray("RIFX") + good.mid(4);
    QTest::newRow("RIFF but a wave file") << good.left(8) + "WAVE" + good.mid(12);
    QTest::newRow("audio stream") << aviwriter::write(withAudio);
    QTest::newRow("no frames") << aviwriter::write(noFrames);
    QTest::newRow("run-length top-down") << aviwriter::write(topDownRle);
    // This 32-bit field holds two 16-bit values: the plane count 1 in the low half and the bits
    // per pixel in the high half.
    QTest::newRow("12 bits a pixel") << patched(good, "strf", 8 + 12, 12u << 16 | 1);
    QTest::newRow("other compression") << patched(good, "strf", 8 + 16, 0x47504A4D);
    // Two patches are needed: the inner one sets compression 1, the outer one 24 bits per pixel.
    QTest::newRow("RLE8 at 24 bits") << patched(patched(good, "strf", 8 + 16, 1), "strf", 8 + 12, 24u << 16 | 1);
    QTest::newRow("zero width") << patched(good, "strf", 8 + 4, 0);
    QTest::newRow("negative width") << patched(good, "strf", 8 + 4, quint32(-3));
    // 40000 × 40000 is 1.6 billion pixels, far more than the few bytes of the file could describe.
    QTest::newRow("huge picture") << patched(patched(good, "strf", 8 + 4, 40000), "strf", 8 + 8, 40000);
    QTest::newRow("more colours than 8 bits hold") << patched(good, "strf", 8 + 32, 257);
    // 200 colours would be allowed at 8 bits, but they need 40 + 800 bytes and the chunk holds 40
    // + 16.
    QTest::newRow("palette past its chunk") << patched(good, "strf", 8 + 32, 200);
    QTest::newRow("header size past its chunk") << patched(good, "strf", 8, 4000);
    // The size is still positive as a signed 32-bit number, but adding a position to it can pass
    // the 32-bit limit.
    QTest::newRow("stream header chunk past its list") << patched(good, "strh", 4, 0x7FFFFFF0);
    // The frame list comes before the index, so the first "00db" is a real chunk and not an index
    // entry. Read as a signed number, this size would be -1.
    QTest::newRow("frame chunk past the file") << patched(good, "00db", 4, 0xFFFFFFFF);
    // Eight bytes end the header before its scale and rate fields.
    QTest::newRow("stream header cut short") << patched(good, "strh", 4, 8);
}

void TestAviReader::refuses()
{
    QFETCH(QByteArray, avi);
    // An exception of another type is not caught here and fails the row, so every kind of damage
    // has to surface as this one AppError.
    try {
        AviClip::fromBytes(avi);
        QFAIL("the clip was accepted");
    } catch (const AppError &error) {
        QCOMPARE(error.message(), QStringLiteral("Cannot open AVI"));
    }
}

// A file cut short anywhere is refused, except exactly where its index begins: then every
// frame is still there.
void TestAviReader::cutAnywhereIsRefusedOrWhole()
{
    const QByteArray good = smallClip();
    const qsizetype index = good.indexOf("idx1");
    // The full length is left out on purpose: the loop covers only files missing at least one
    // byte.
    for (qsizetype length = 0; length < good.size(); ++length) {
        bool opened = false;
        try {
            const AviClip clip = AviClip::fromBytes(good.left(length));
            opened = true;
            QCOMPARE(clip.frameCount(), 2);
        } catch (const AppError &) {
        }
        // At the index the frame list is complete, although the size in the RIFF header now
        // promises more than the file holds. One byte less cuts the frames, and one byte more
        // leaves a broken index chunk.
        QVERIFY2(opened == (length == index), qPrintable(QStringLiteral("cut at %1").arg(length)));
    }
}

void TestAviReader::opensByNameWhateverTheCase()
{
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("Gimn.AVI")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(smallClip());
    // Closing flushes the bytes to disk before the clip is opened by name.
    file.close();

    QCOMPARE(AviClip::open(folder.filePath(QStringLiteral("gimn.avi"))).frameCount(), 2);
    QVERIFY_THROWS_EXCEPTION(AppError, AviClip::open(folder.filePath(QStringLiteral("other.avi"))));
    // A folder exists under its path but is not a clip, so it has to fail like a missing file.
    QVERIFY_THROWS_EXCEPTION(AppError, AviClip::open(folder.path()));
}

// The intro clip in the sample folder is one the reader takes, small enough to ship.
void TestAviReader::shippedClipPlays()
{
    const QString path = QStringLiteral(VELGO_SOURCE_DIR "/sample/gimn.avi");
    QVERIFY(QFileInfo(path).size() < 2 * 1024 * 1024);
    const AviClip clip = AviClip::open(path);
    QCOMPARE(clip.format().compression, FrameFormat::Rle8);
    QVERIFY(clip.frameCount() >= 24);
    // The bounds mean 25 to 5 frames a second.
    QVERIFY(clip.microsecondsPerFrame() >= 40000 && clip.microsecondsPerFrame() <= 200000);
    FrameDecoder decoder(clip);
    const QImage first = decoder.seek(0);
    // This jumps straight to the middle, frame 12 or later. A decoder that drew nothing after the
    // first frame would return an equal picture.
    QVERIFY(decoder.seek(clip.frameCount() / 2) != first);
}

// The tests use QImage but no windows or pixmaps, so an application object without a GUI is
// enough.
QTEST_GUILESS_MAIN(TestAviReader)
#include "tst_avireader.moc"
