// The pictures the game draws from its resources: every one is there, at its size, with its
// double-resolution twin, and the digit pictures are transparent around the digit and distinct.
// Icons read on first use draw exactly what icons read at once draw, and the window icon's ready
// pixels are its pictures'.
#include "platform/embedded_pixels.h"
#include "platform/pictures.h"

#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>

#include <gtest/gtest.h>

#include <vector>

namespace {

struct PictureCase {
    QString path; // resource path without ".png"
    int size;     // edge length of the normal picture
    bool digit;
};

std::vector<PictureCase> AllPictures() {
    std::vector<PictureCase> list;
    for (const char* set : {"classic", "sky"})
        for (int d = 1; d <= 9; ++d)
            list.push_back({QStringLiteral(":/digits/%1/%2").arg(QLatin1String(set)).arg(d), 50, true});
    for (int i = 0; i <= 9; ++i)
        list.push_back({QStringLiteral(":/icons/menu%1").arg(i), 16, false});
    for (const char* name : {"newgame", "check", "helper", "custom", "help", "exit", "save", "cancel", "load",
                             "leave", "restore", "savesettings", "close"})
        list.push_back({QStringLiteral(":/glyphs/%1").arg(QLatin1String(name)), 16, false});
    return list;
}

bool CornersTransparent(const QImage& image) {
    const int r = image.width() - 1;
    const int b = image.height() - 1;
    return qAlpha(image.pixel(0, 0)) == 0 && qAlpha(image.pixel(r, 0)) == 0 &&
           qAlpha(image.pixel(0, b)) == 0 && qAlpha(image.pixel(r, b)) == 0;
}

class PictureTest : public ::testing::TestWithParam<PictureCase> {};

TEST_P(PictureTest, LoadsAtBothResolutions) {
    const PictureCase& c = GetParam();
    const QImage one(c.path + QStringLiteral(".png"));
    const QImage two(c.path + QStringLiteral("@2x.png"));
    ASSERT_FALSE(one.isNull()) << c.path.toStdString();
    ASSERT_FALSE(two.isNull()) << c.path.toStdString() << "@2x";
    EXPECT_EQ(one.size(), QSize(c.size, c.size));
    EXPECT_EQ(two.size(), QSize(2 * c.size, 2 * c.size));
    EXPECT_TRUE(one.hasAlphaChannel());
    EXPECT_TRUE(two.hasAlphaChannel());
    if (c.digit) {
        EXPECT_TRUE(CornersTransparent(one));
        EXPECT_TRUE(CornersTransparent(two));
        // Something is drawn in the middle of the cell.
        EXPECT_GT(qAlpha(one.pixel(one.width() / 2, one.height() / 2)) + qAlpha(one.pixel(18, 25)), 0);
    }

    // The "@2x" name marks the picture as double density, so it paints at the normal size.
    EXPECT_EQ(two.devicePixelRatio(), 2.0);
    EXPECT_EQ(two.deviceIndependentSize(), QSizeF(c.size, c.size));
}

INSTANTIATE_TEST_SUITE_P(Resources, PictureTest, ::testing::ValuesIn(AllPictures()),
                         [](const ::testing::TestParamInfo<PictureCase>& tested) {
                             QString name = tested.param.path.mid(2);
                             name.replace(QLatin1Char('/'), QLatin1Char('_'));
                             return name.toStdString();
                         });

TEST(Pictures, EveryDigitPictureIsDistinct) {
    for (const char* suffix : {".png", "@2x.png"}) {
        std::vector<std::pair<QString, QImage>> seen;
        for (const char* set : {"classic", "sky"}) {
            for (int d = 1; d <= 9; ++d) {
                const QString path = QStringLiteral(":/digits/%1/%2%3")
                                         .arg(QLatin1String(set))
                                         .arg(d)
                                         .arg(QLatin1String(suffix));
                const QImage image = QImage(path).convertToFormat(QImage::Format_ARGB32);
                ASSERT_FALSE(image.isNull()) << path.toStdString();
                for (const auto& [other, picture] : seen)
                    EXPECT_NE(image, picture) << path.toStdString() << " looks like " << other.toStdString();
                seen.emplace_back(path, image);
            }
        }
    }
}

TEST(Pictures, ApplicationIconAtEachSize) {
    for (int n : {16, 32, 48, 256}) {
        const QImage icon(QStringLiteral(":/icons/kalvo-%1.png").arg(n));
        ASSERT_FALSE(icon.isNull()) << n;
        EXPECT_EQ(icon.size(), QSize(n, n));
        // The window icon is drawn from the pixels built into the game, which are the picture's.
        const QImage ready = kalvo::EmbeddedPicture(QByteArray("kalvo-" + QByteArray::number(n)).constData());
        EXPECT_EQ(ready, icon.convertToFormat(QImage::Format_ARGB32_Premultiplied)) << n;
    }
}

// Whatever is asked of an icon read on first use, at any size, ratio and mode, it answers as the
// icon read at once does, down to the pixel: a one-size glyph, the application icon of four sizes.
TEST(Pictures, AnIconReadOnFirstUseDrawsAsOneReadAtOnce) {
    QStringList appIcon;
    for (int n : {16, 32, 48, 256})
        appIcon << QStringLiteral(":/icons/kalvo-%1.png").arg(n);
    for (const QStringList& files : {QStringList{QStringLiteral(":/glyphs/newgame.png")}, appIcon}) {
        QIcon eager;
        for (const QString& f : files)
            eager.addFile(f);
        const QIcon lazy = kalvo::LazyIcon(files);
        EXPECT_FALSE(lazy.isNull());
        EXPECT_EQ(lazy.availableSizes(), eager.availableSizes());
        for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected})
            for (const int size : {8, 16, 20, 24, 32, 40, 64, 300})
                for (const qreal ratio : {1.0, 1.25, 1.5, 2.0}) {
                    SCOPED_TRACE(testing::Message() << files.first().toStdString() << " mode " << mode
                                                    << " size " << size << " ratio " << ratio);
                    const QPixmap a = eager.pixmap(QSize(size, size), ratio, mode);
                    const QPixmap b = lazy.pixmap(QSize(size, size), ratio, mode);
                    ASSERT_EQ(a.size(), b.size());
                    EXPECT_EQ(a.devicePixelRatio(), b.devicePixelRatio());
                    EXPECT_EQ(a.toImage(), b.toImage());
                    EXPECT_EQ(lazy.actualSize(QSize(size, size), mode),
                              eager.actualSize(QSize(size, size), mode));
                }
    }
    EXPECT_TRUE(kalvo::LazyIcon(QStringLiteral(":/icons/none.png")).isNull());
}

// On a screen of a ratio above 1, 1.5 as much as 2, an icon read on first use holds the "@2x"
// picture beside the plain one, and draws it pixel for pixel at twice the size; at 1 it reads only
// the plain one. CTest runs this program at the ratios 1, 1.5 and 2.
TEST(Pictures, AnIconReadOnFirstUseTakesTheDoubleResolutionPictureAboveRatioOne) {
    const qreal ratio = qApp->devicePixelRatio();
    SCOPED_TRACE(testing::Message() << "ratio " << ratio);
    for (const char* name : {"newgame", "save"}) {
        const QString file = QStringLiteral(":/glyphs/%1.png").arg(QLatin1String(name));
        const QImage plain = kalvo::ReadPicture(file);
        const QImage sharp = kalvo::ReadPicture(file.chopped(4) + QStringLiteral("@2x.png"));
        ASSERT_FALSE(plain.isNull() || sharp.isNull()) << name;
        const QIcon lazy = kalvo::LazyIcon(file);
        const QSize size = plain.size();
        const QImage drawn = lazy.pixmap(size, 2.0).toImage();
        if (ratio > 1.0) {
            EXPECT_EQ(lazy.availableSizes().size(), 2) << name;
            ASSERT_EQ(drawn.size(), size * 2) << name << ": not the double-resolution picture";
            EXPECT_TRUE(drawn == sharp.convertToFormat(drawn.format())) << name;
        } else {
            // Only the plain picture, which an icon never draws larger than it is.
            EXPECT_EQ(lazy.availableSizes(), QList<QSize>{size}) << name;
            EXPECT_EQ(drawn.size(), size) << name;
        }
    }
}

} // namespace
