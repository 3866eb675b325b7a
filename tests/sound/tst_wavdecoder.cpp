// The voice player's decoder on files of each kind a teacher's recorder may have written,
// written here through the sound-file library: what it hands to the server, and what it refuses.
#include "sound/playable.h"
#include "sound/wavdecoder.h"
#include "tones.h"

#include <QTemporaryDir>
#include <QTest>

#include <sndfile.h>

#include <cmath>

namespace {

// The loudest sample, as a share of full scale.
double peak(const wav::Sound &sound)
{
    // The buffer holds raw bytes read here as signed 16-bit samples, hence the halved size in the
    // loop. Each sample is widened to int before abs(), so -32768 gives 32768, which a qint16
    // could not hold.
    const auto *s = reinterpret_cast<const qint16 *>(sound.samples.constData());
    int most = 0;
    for (qsizetype i = 0; i < sound.samples.size() / 2; ++i)
        most = std::max(most, std::abs(int(s[i])));
    return most / 32768.0;
}

} // namespace

// Qt Test calls a _data() function first and then runs the test of the same name once per row.
class TestWavDecoder : public QObject
{
    Q_OBJECT

private slots:
    void decoded_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("channels");
        // Kept apart from the channel count written to the file, because six channels are expected
        // back as one.
        QTest::addColumn<int>("decodedChannels");

        QTest::newRow("8-bit") << (SF_FORMAT_WAV | SF_FORMAT_PCM_U8) << 11025 << 1 << 1;
        QTest::newRow("16-bit stereo") << (SF_FORMAT_WAV | SF_FORMAT_PCM_16) << 44100 << 2 << 2;
        QTest::newRow("24-bit") << (SF_FORMAT_WAV | SF_FORMAT_PCM_24) << 48000 << 1 << 1;
        QTest::newRow("32-bit") << (SF_FORMAT_WAV | SF_FORMAT_PCM_32) << 22050 << 1 << 1;
        QTest::newRow("float") << (SF_FORMAT_WAV | SF_FORMAT_FLOAT) << 22050 << 2 << 2;
        QTest::newRow("double") << (SF_FORMAT_WAV | SF_FORMAT_DOUBLE) << 8000 << 1 << 1;
        QTest::newRow("IMA ADPCM") << (SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM) << 22050 << 1 << 1;
        QTest::newRow("MS ADPCM") << (SF_FORMAT_WAV | SF_FORMAT_MS_ADPCM) << 22050 << 2 << 2;
        QTest::newRow("A-law") << (SF_FORMAT_WAV | SF_FORMAT_ALAW) << 8000 << 1 << 1;
        QTest::newRow("mu-law") << (SF_FORMAT_WAV | SF_FORMAT_ULAW) << 8000 << 1 << 1;
        QTest::newRow("extensible header") << (SF_FORMAT_WAVEX | SF_FORMAT_PCM_16) << 44100 << 2 << 2;
        QTest::newRow("six channels mixed into one") << (SF_FORMAT_WAV | SF_FORMAT_PCM_16) << 44100 << 6 << 1;
    }

    void decoded()
    {
        QFETCH(int, format);
        QFETCH(int, rate);
        QFETCH(int, channels);
        QFETCH(int, decodedChannels);
        const QString path = m_dir.filePath(QStringLiteral("tone.wav"));
        // The last argument is the length in seconds: 0.5 gives the 500 ms checked below. The same
        // file name is written again for every row.
        QVERIFY(tones::writeToneFile(path, format, rate, channels, 0.5));

        const std::optional<wav::Sound> sound = wav::decode(path);
        // QVERIFY leaves the function on failure, so the dereferences below run only when a sound
        // was decoded.
        QVERIFY(sound);
        QCOMPARE(sound->rate, rate);
        QCOMPARE(sound->channels, decodedChannels);
        // ADPCM pads its last block with silence.
        QVERIFY2(sound->milliseconds() >= 495 && sound->milliseconds() <= 560, qPrintable(QString::number(sound->milliseconds())));
        // Lossy formats do not return the exact samples, so a peak between 0.44 and 0.56 of full
        // scale passes.
        QVERIFY2(std::abs(peak(*sound) - 0.5) < 0.06, qPrintable(QString::number(peak(*sound))));
        QVERIFY(soundIsPlayable(path));
    }

    void refused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("format"); // written through the library when bytes are empty

        QTest::newRow("a line of text") << QByteArray("This is not a sound.\r\n") << 0;
        QTest::newRow("an empty file") << QByteArray() << -1;
        // The length is given because the literal holds zero bytes. The format chunk announces 16
        // bytes, but only 2 of them follow.
        QTest::newRow("cut off in the format chunk") << QByteArray("RIFF\x24\x00\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00", 22) << 0;
        QTest::newRow("FLAC under a .wav name") << QByteArray() << (SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
        QTest::newRow("AIFF under a .wav name") << QByteArray() << (SF_FORMAT_AIFF | SF_FORMAT_PCM_16);
    }

    void refused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, format);
        const QString path = m_dir.filePath(QStringLiteral("bad.wav"));
        // The format alone picks the branch. The empty file has no bytes either, but its -1 sends
        // it to the plain write, which leaves a file of zero length.
        if (format > 0) {
            QVERIFY(tones::writeToneFile(path, format, 22050, 1, 0.5));
        } else {
            // The QFile goes out of scope at the end of this block, which flushes and closes it
            // before the decoder opens the path.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(bytes);
        }
        QVERIFY(!wav::decode(path));
        QVERIFY(!soundIsPlayable(path));
    }

    // A header with no samples decodes, but there is nothing to play.
    void noSamplesIsNotPlayable()
    {
        const QString path = m_dir.filePath(QStringLiteral("silent.wav"));
        // A length of 0 seconds writes the header alone.
        QVERIFY(tones::writeToneFile(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 22050, 1, 0));
        QVERIFY(!soundIsPlayable(path));
    }

private:
    // One folder serves all rows and is removed with the test object.
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(TestWavDecoder)
#include "tst_wavdecoder.moc"
