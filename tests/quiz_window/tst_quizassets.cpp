// The quiz window's pictures are linked into the program from the static asset library, and so
// is the icon its windows carry.
#include "assets/icons/appicon.h"

#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QTest>

class QuizAssetsTest : public QObject
{
    Q_OBJECT

private slots:
    void loads_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("transparent");
        QTest::newRow("photo") << ":/quiz/photo.bmp" << QSize(398, 287) << false;
        QTest::newRow("emblem") << ":/quiz/emblem.png" << QSize(100, 129) << true;
        QTest::newRow("heart") << ":/quiz/heart.png" << QSize(40, 40) << true;
        QTest::newRow("right") << ":/quiz/glyph-right.png" << QSize(12, 16) << true;
        QTest::newRow("up") << ":/quiz/glyph-up.png" << QSize(16, 12) << true;
        QTest::newRow("down") << ":/quiz/glyph-down.png" << QSize(16, 12) << true;
        QTest::newRow("folder") << ":/quiz/glyph-folder.png" << QSize(16, 16) << true;
    }

    void loads()
    {
        QFETCH(QString, path);
        QFETCH(QSize, size);
        QFETCH(bool, transparent);
        const QPixmap pixmap(path);
        QVERIFY2(!pixmap.isNull(), qPrintable(path));
        QCOMPARE(pixmap.size(), size);
        // Glyphs sit on the button's face, so their corners must let it show through.
        QCOMPARE(pixmap.toImage().pixelColor(0, 0).alpha() == 0, transparent);
    }

    void windowIconHasEverySize()
    {
        setDesktopIdentity(QStringLiteral("velgo"), QStringLiteral("org.velgo.Velgo"));
        const QIcon icon = QGuiApplication::windowIcon();
        QCOMPARE(icon.availableSizes(), (QList<QSize>{{16, 16}, {32, 32}, {64, 64}, {128, 128}}));
        for (const QSize &size : icon.availableSizes())
            QCOMPARE(icon.pixmap(size).size(), size);
    }
};

QTEST_MAIN(QuizAssetsTest)
#include "tst_quizassets.moc"
