// Sounds and pictures made ready for the quiz: sound files of each format the test writes
// itself, speech, and pictures of each format, read back as the quiz would play and show them.
#include "teacher/editor/loudness/loudness.h"
#include "teacher/editor/pictureimport.h"
#include "teacher/editor/sound.h"

#include "lessonfixture.h"
#include "platform/ioerror.h"
#include "sound/wavdecoder.h"
#include "tones.h"

#include <QBuffer>
#include <QImageWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sndfile.h>

#include <cmath>

using namespace edit;

namespace {
// Zero crossings per second over the middle of a sound, halved: its frequency.
double frequency(const MonoSound &sound)
{
    // The middle half leaves out the padding and the silence a coder may add at the ends, which
    // would lower the count.
    const qsizetype from = sound.samples.size() / 4, to = sound.samples.size() * 3 / 4;
    int crossings = 0;
    for (qsizetype i = from + 1; i < to; ++i)
        crossings += (sound.samples[i - 1] < 0) != (sound.samples[i] < 0);
    // A tone crosses zero twice in a period. At 44100 Hz one second has 22050 samples in its
    // middle half; about 440 crossings there, halved and divided by 0.5 s, give 440 Hz.
    return crossings / 2.0 / (double(to - from) / sound.rate);
}

// The CRC-32 a PNG chunk ends with.
QByteArray bigEndianCrc(const QByteArray &bytes)
{
    quint32 crc = 0xffffffffu;
    for (char byte : bytes) {
        // Without the cast a byte above 0x7f could be widened as a negative number and flip the
        // upper bits of the sum too.
        crc ^= quint8(byte);
        for (int k = 0; k < 8; ++k)
            crc = (crc & 1) ? (crc >> 1) ^ 0xedb88320u : crc >> 1;
    }
    crc ^= 0xffffffffu;
    // PNG keeps its numbers with the highest byte first, whatever the order of the machine.
    const char bytesOut[] = {char(crc >> 24), char(crc >> 16), char(crc >> 8), char(crc)};
    return QByteArray(bytesOut, 4);
}

// The WAV as the quiz's player reads it, written to `path` first: rate, channels, bytes.
QString playerView(const QString &path, const QByteArray &wav)
{
    writeBytes(path, wav);
    const std::optional<wav::Sound> sound = wav::decode(path);
    if (!sound)
        return QStringLiteral("unreadable");
    return QStringLiteral("%1 Hz, %2 ch, %3 bytes").arg(sound->rate).arg(sound->channels).arg(sound->samples.size());
}
} // namespace

class TestEditMedia : public QObject
{
    Q_OBJECT

private slots:
    void soundFilesImported_data();
    void soundFilesImported();
    void brokenSoundFileRefused();
    void silenceTrimmed();
    void speechSpoken();
    void picturesImported_data();
    void picturesImported();
    void photoTurnedUpright();
    void brokenPictureRefused();

private:
    // Shared by all the tests of this class, hence a different file name in each. Rows of one test
    // may write the same name again, as out.wav is.
    QTemporaryDir m_tmp;
};

void TestEditMedia::soundFilesImported_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");
    QTest::newRow("wav 16-bit stereo") << "a.wav" << (SF_FORMAT_WAV | SF_FORMAT_PCM_16) << 44100 << 2;
    QTest::newRow("wav 8-bit") << "b.wav" << (SF_FORMAT_WAV | SF_FORMAT_PCM_U8) << 11025 << 1;
    QTest::newRow("wav 24-bit") << "c.wav" << (SF_FORMAT_WAV | SF_FORMAT_PCM_24) << 48000 << 1;
    QTest::newRow("wav float") << "d.wav" << (SF_FORMAT_WAV | SF_FORMAT_FLOAT) << 22050 << 2;
    QTest::newRow("flac") << "e.flac" << (SF_FORMAT_FLAC | SF_FORMAT_PCM_16) << 44100 << 1;
    QTest::newRow("ogg vorbis") << "f.ogg" << (SF_FORMAT_OGG | SF_FORMAT_VORBIS) << 44100 << 2;
    QTest::newRow("mp3") << "g.mp3" << (SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III) << 44100 << 1;
}

void TestEditMedia::soundFilesImported()
{
    QFETCH(QString, name);
    QFETCH(int, format);
    QFETCH(int, rate);
    QFETCH(int, channels);
    const QString path = m_tmp.filePath(name);
    QVERIFY(tones::writeToneFile(path, format, rate, channels, 1.0));
    const MonoSound sound = importSound(path);
    // The rate is kept as the file has it: the import does not resample.
    QCOMPARE(sound.rate, rate);
    // Coders pad the start and end a little.
    QVERIFY2(sound.seconds() > 0.95 && sound.seconds() < 1.1, qPrintable(QString::number(sound.seconds())));
    // 16384 is half of the 16-bit full scale. The slack is for lossy coders, which do not give
    // back the exact peak.
    QVERIFY2(qAbs(sound.peak() - 16384) < 2500, qPrintable(QString::number(sound.peak())));
    // Catches samples taken apart wrongly: stereo read as if it were mono would repeat each sample
    // of the tone and give 220 Hz.
    QVERIFY2(qAbs(frequency(sound) - 440) < 10, qPrintable(QString::number(frequency(sound))));

    const QByteArray wav = toWav(sound);
    // Even a stereo file comes out with one channel, and each sample takes two bytes, hence the
    // doubled count.
    QCOMPARE(playerView(m_tmp.filePath(QStringLiteral("out.wav")), wav),
             QStringLiteral("%1 Hz, 1 ch, %2 bytes").arg(rate).arg(sound.samples.size() * 2));
    // The length is given because the text holds a zero byte, at which a plain C string would end.
    // The two bytes at 20 are the format tag of the WAV header, lowest byte first.
    QCOMPARE(wav.mid(20, 2), QByteArray("\x01\x00", 2)); // PCM
    QCOMPARE(wav.mid(34, 2), QByteArray("\x10\x00", 2)); // of 16 bits
}

void TestEditMedia::brokenSoundFileRefused()
{
    const QString path = m_tmp.filePath(QStringLiteral("broken.wav"));
    // Looks like a WAV up to its name, then has no chunk a reader knows. The explicit length keeps
    // the zero bytes of the size field.
    writeBytes(path, QByteArray("RIFF\x10\x00\x00\x00WAVEjunkjunk", 20));
    QVERIFY_THROWS_EXCEPTION(AppError, importSound(path));
    // A file that is not there raises the same type as a broken one, so a caller needs one handler
    // for both.
    QVERIFY_THROWS_EXCEPTION(AppError, importSound(m_tmp.filePath(QStringLiteral("missing.ogg"))));
}

void TestEditMedia::silenceTrimmed()
{
    // At 1000 samples a second one sample is one millisecond, so the numbers below can be read as
    // either. The value 5 stands for faint noise, which must count as quiet.
    MonoSound sound{1000, QVector<qint16>(3000, 5)};
    for (int i = 1000; i < 1500; ++i)
        sound.samples[i] = (i % 2) ? 8000 : -8000;
    const MonoSound trimmed = trimSilence(sound, 60);
    // The loud half second and 60 ms of quiet on each side.
    QCOMPARE(trimmed.samples.size(), 500 + 2 * 60);
    // Sample 60 of the result is sample 1000 of the source, an even one and so negative: the kept
    // margin ends exactly where the loud part begins.
    QCOMPARE(trimmed.samples.at(60), qint16(-8000));
    // With nothing above the threshold there is nothing to keep a margin around, and the result is
    // empty, not a short piece of noise.
    QVERIFY(trimSilence(MonoSound{1000, QVector<qint16>(100, 20)}).samples.isEmpty());
}

void TestEditMedia::speechSpoken()
{
    const MonoSound sound = speak(QStringLiteral("кошка"));
    // One short word: about half a second, and clearly not silent.
    QVERIFY2(sound.seconds() > 0.2 && sound.seconds() < 2.0, qPrintable(QString::number(sound.seconds())));
    QVERIFY(sound.peak() > 3000);
    const MonoSound longer = speak(QStringLiteral("Какое животное говорит мяу?"));
    // Compared with the short word, not with a fixed length, so that a phrase cut off after its
    // first word is noticed at any speed of the voice.
    QVERIFY(longer.seconds() > sound.seconds() * 2);
    QVERIFY(playerView(m_tmp.filePath(QStringLiteral("speech.wav")), toWav(sound)).startsWith(QStringLiteral("22050 Hz, 1 ch")));
}

void TestEditMedia::picturesImported_data()
{
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("saved");
    QTest::newRow("png") << QByteArray("png") << QSize(300, 200) << QSize(300, 200);
    QTest::newRow("jpeg") << QByteArray("jpeg") << QSize(640, 480) << QSize(640, 480);
    QTest::newRow("gif") << QByteArray("gif") << QSize(120, 90) << QSize(120, 90);
    QTest::newRow("bmp") << QByteArray("bmp") << QSize(50, 40) << QSize(50, 40);
    // This row and the next show the two limits, 871 high and 1504 wide, with the proportions
    // kept. For 4000 x 3000 the height decides: 4000 * 871 / 3000 is 1161. For 6000 x 500 the
    // width does: 500 * 1504 / 6000 is 125. The smaller pictures above are not enlarged.
    QTest::newRow("large photo") << QByteArray("jpeg") << QSize(4000, 3000) << QSize(1161, 871);
    QTest::newRow("wide panorama") << QByteArray("png") << QSize(6000, 500) << QSize(1504, 125);
}

void TestEditMedia::picturesImported()
{
    QFETCH(QByteArray, format);
    QFETCH(QSize, size);
    QFETCH(QSize, saved);
    QImage image(size, QImage::Format_RGB32);
    // One flat colour stays nearly the same through scaling and JPEG, so a single pixel in the
    // middle can be compared within a tolerance.
    image.fill(QColor(200, 30, 40));
    const QString path = m_tmp.filePath(QStringLiteral("picture.") + QString::fromLatin1(format));
    if (format == "gif") {
        // Qt reads GIF but does not write it.
        QVERIFY(image.save(path + QStringLiteral(".png")));
        // Needs ImageMagick's convert on the machine. A program that cannot be started gives a
        // negative result, so its absence fails the row.
        QCOMPARE(QProcess::execute(QStringLiteral("convert"), {path + QStringLiteral(".png"), path}), 0);
    } else {
        QVERIFY(image.save(path, format.constData()));
    }

    const QByteArray bmp = toBmp(fitForQuiz(importPicture(path)));
    QCOMPARE(bmp.left(2), QByteArray("BM"));
    // Looked up in the header itself, because an image loaded back need not keep the depth its
    // file had.
    QCOMPARE(quint8(bmp.at(28)), quint8(24)); // bits per pixel
    QImage back;
    QVERIFY(back.loadFromData(bmp, "BMP"));
    QCOMPARE(back.size(), saved);
    const QColor middle = back.pixelColor(saved.width() / 2, saved.height() / 2);
    QVERIFY2(qAbs(middle.red() - 200) < 12 && qAbs(middle.green() - 30) < 12, qPrintable(middle.name()));
}

void TestEditMedia::photoTurnedUpright()
{
    // A camera held upright stores the photo lying down and says so in its orientation tag.
    QImage image(400, 200, QImage::Format_RGB32);
    image.fill(Qt::blue);
    const QString path = m_tmp.filePath(QStringLiteral("upright.jpg"));
    QImageWriter writer(path, "jpeg");
    // The pixels are still written 400 wide and 200 high, with only the tag added. The sides come
    // out swapped below only if the import obeys the tag.
    writer.setTransformation(QImageIOHandler::TransformationRotate90);
    QVERIFY(writer.write(image));
    QCOMPARE(importPicture(path).size(), QSize(200, 400));
}

void TestEditMedia::brokenPictureRefused()
{
    const QString text = m_tmp.filePath(QStringLiteral("notes.png"));
    writeBytes(text, "this is not a picture");
    QVERIFY_THROWS_EXCEPTION(AppError, importPicture(text));
    // A picture claiming to be enormous is refused before any memory is taken for it.
    QImage small(10, 10, QImage::Format_RGB32);
    small.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    small.save(&buffer, "PNG");
    // Width and height in the header chunk: 40000 x 40000.
    const char huge[] = {0, 0, char(0x9c), 0x40, 0, 0, char(0x9c), 0x40};
    // The header chunk's data begins at 16, after 8 bytes of signature, 4 of length and 4 of type.
    // 0x9c40 is 40000.
    png.replace(16, 8, QByteArray(huge, 8));
    // The checksum covers the type and the 13 bytes of data, 17 bytes from offset 12, and stands
    // right after them at 29. With the old sum the picture could be refused as damaged, and the
    // test would say nothing about its size.
    png.replace(29, 4, bigEndianCrc(png.mid(12, 17)));
    const QString bomb = m_tmp.filePath(QStringLiteral("bomb.png"));
    QFile b(bomb);
    QVERIFY(b.open(QIODevice::WriteOnly));
    b.write(png);
    b.close();
    QVERIFY_THROWS_EXCEPTION(AppError, importPicture(bomb));
}

QTEST_GUILESS_MAIN(TestEditMedia)
#include "tst_editmedia.moc"
